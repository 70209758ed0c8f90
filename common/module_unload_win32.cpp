// What a plug-in DLL hands back when the host unloads it. The DLL carries
// its own copy of the C++ run-time (it is linked statically, see
// cmake/CompileOptions.cmake), and that copy sets aside a pool for
// exceptions thrown while memory is short (about 73 kB, taken when the DLL
// loads) that it never frees: a host that loads and unloads the plug-in,
// as hosts that scan or open and close sessions do, would lose the pool on
// every round. The destructor of the object below runs when the DLL is
// unloaded (or the process ends), after the last call into the plug-in,
// and returns it through the run-time's own release hook.

namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

struct RunTimeRelease {
    RunTimeRelease() = default;
    RunTimeRelease(const RunTimeRelease&) = delete;
    RunTimeRelease& operator=(const RunTimeRelease&) = delete;
    ~RunTimeRelease() { __gnu_cxx::__freeres(); }
};

const RunTimeRelease runTimeRelease;

}  // namespace
