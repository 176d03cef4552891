#!/usr/bin/perl
# Writes README.txt for players from README.md: the sections whose heading
# ends in "(players)", as plain text with CR LF line ends (the package is
# for Windows, where Notepad shows it). A table becomes one paragraph per
# row: "- first cell: last cell (heading: cell, ...)", wrapped.
#
# Usage: perl tools/players_readme.pl README.md >README.txt
use strict;
use warnings;
use Text::Wrap qw(wrap $columns);

my ($readme) = @ARGV;
die "usage: players_readme.pl README.md\n" unless defined $readme;
open(my $in, '<', $readme) or die "players_readme.pl: cannot read $readme: $!\n";

my @out = ("Harlequinox for players", "=" x length("Harlequinox for players"), "",
           "Every setting is explained under \"The configuration file\" below; the",
           "settings page (settings.html, beside this file) shows the same words beside",
           "each setting.");

# Plain text without the markup of one line of Markdown.
sub plain {
  my ($line) = @_;
  $line =~ s/`//g;
  $line =~ s/\*\*//g;
  $line =~ s/(?<![\w*])\*(\w[^*]*?)\*(?![\w*])/$1/g;
  return $line;
}

# The cells of a table's row.
sub cells {
  my ($row) = @_;
  $row =~ s/^\|\s*//;
  $row =~ s/\s*\|\s*$//;
  return map { plain($_) } split(/\s*\|\s*/, $row, -1);
}

$columns = 79;
my @heading;  # the cells of the table's heading, while in a table
my $inside = 0;
my $sections = 0;
while (my $line = <$in>) {
  chomp $line;
  if ($line =~ /^## (.*)$/) {
    my $title = $1;
    $inside = $title =~ s/ \(players\)$//;
    next unless $inside;
    $sections++;
    push @out, "", "", $title, "=" x length($title);
    next;
  }
  next unless $inside;
  # Plain text has no links: such a line would reach players as markup, so
  # the players' sections do without them.
  die "players_readme.pl: $readme:$.: a link in a players' section\n" if $line =~ /\]\(/;
  if ($line =~ /^\|/) {
    if (!@heading) {
      @heading = cells($line);
    } elsif ($line !~ /^\|[-| :]+\|$/) {
      my @row = cells($line);
      my @middle = map { lc($heading[$_]) . ": " . $row[$_] } 1 .. $#row - 1;
      my $text = "$row[0]: $row[-1]" . (@middle ? " (" . join("; ", @middle) . ")" : "");
      push @out, split(/\n/, wrap("- ", "  ", $text));
    }
    next;
  }
  @heading = ();
  if ($line =~ /^### (.*)$/) {
    push @out, $1, "-" x length($1);
    next;
  }
  push @out, plain($line);
}
die "players_readme.pl: $readme has no section whose heading ends in (players)\n"
  unless $sections;
# One blank line between paragraphs at most, none at the end.
my $text = join("\n", @out);
$text =~ s/\n{4,}/\n\n\n/g;
$text =~ s/\s+$//;
$text =~ s/\n/\r\n/g;
binmode STDOUT;
print $text, "\r\n";
