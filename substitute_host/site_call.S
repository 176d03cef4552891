/* uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args,
                       uint32_t count, uint32_t* removed)

   Calls `target` with `count` 32-bit stack arguments (args[0] nearest the
   return address) and ECX = `ecx`, as a host call site does, and stores in
   *removed how many bytes of arguments the callee took off the stack.
   Shared by the substitute host (ELF) and the Wine check's stand-in (PE,
   where a cdecl symbol carries an underscore). */
#ifdef _WIN32
#define HQX_INVOKE _hqx_invoke
#else
#define HQX_INVOKE hqx_invoke
#endif
    .text
    .globl HQX_INVOKE
#ifdef __ELF__
    .type HQX_INVOKE, @function
#endif
HQX_INVOKE:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %esi
    movl 20(%ebp), %edx
    /* Keep the stack 16-byte aligned at the call, as the callee's code
       may expect. */
    leal (,%edx,4), %eax
    movl %esp, %ebx
    subl %eax, %ebx
    andl $-16, %ebx
    addl %eax, %ebx
    movl %ebx, %esp
1:
    testl %edx, %edx
    jz 2f
    decl %edx
    pushl (%esi,%edx,4)
    jmp 1b
2:
    movl %esp, %edi
    movl 12(%ebp), %ecx
    call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl 24(%ebp), %ebx
    movl %ecx, (%ebx)
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
#ifdef __ELF__
    .size HQX_INVOKE, .-HQX_INVOKE
    .section .note.GNU-stack,"",@progbits
#endif
