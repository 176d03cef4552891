/* Augments GNU ld's default PE script: drop the export table, which the
   linker writes for every DLL even when it exports nothing. */
SECTIONS
{
  /DISCARD/ : { *(.edata) }
}
INSERT AFTER .text;
