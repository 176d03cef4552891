#!/usr/bin/perl
# Writes README.txt for players from README.md: the sections whose heading
# ends in "(players)", as plain text with CR LF line ends (the package is
# for Windows, where Notepad shows it).
#
# Usage: perl tools/players_readme.pl README.md >README.txt
use strict;
use warnings;

my ($readme) = @ARGV;
die "usage: players_readme.pl README.md\n" unless defined $readme;
open(my $in, '<', $readme) or die "players_readme.pl: cannot read $readme: $!\n";

my @out = ("Harlequinox for players", "=" x length("Harlequinox for players"), "",
           "The full guide to every setting is the README of the Harlequinox project.");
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
  # Plain text has no tables or links: such a line would reach players as
  # markup, so the players' sections do without them.
  die "players_readme.pl: $readme:$.: a table or link in a players' section\n"
    if $line =~ /^\|/ || $line =~ /\]\(/;
  if ($line =~ /^### (.*)$/) {
    push @out, $1, "-" x length($1);
    next;
  }
  $line =~ s/`//g;
  $line =~ s/\*\*//g;
  $line =~ s/(?<![\w*])\*(\w[^*]*?)\*(?![\w*])/$1/g;
  push @out, $line;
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
