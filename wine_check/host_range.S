/* The host executable's range above its headers, [0x401000, 0xB00000):
   uninitialised, so it takes no room in the file. The link places this
   section at 0x401000 and everything else of the stand-in from 0xB00000. */
	.section .hostimg, "bwx"
	.space 0x6FF000
