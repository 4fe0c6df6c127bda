// framecount: counts the guest instructions a program runs under the
// emulator between calls of a marker function, split into the program's own
// code and the host's stand-in code (address ranges given in a file).
//   qemu-arm -plugin libframecount.so,mark=ADDR,out=FILE[,host=RANGES] PROGRAM ...
// ADDR is the marker's entry address in hexadecimal; RANGES holds lines
// "START END" (hexadecimal, END exclusive) of the host's code. FILE gets a
// line "mark DEVICE HOST" at every call of the marker (the instructions since
// the last one, or since the start) and "end DEVICE HOST" when the program
// ends. Blocks are counted whole when they start to run: a block left early
// by a fault counts in full (the programs measured take none).

#include "tools/framecount/QemuPlugin.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

int qemu_plugin_version = 1;

namespace {

// The emulated program's threads run one at a time (the headless device's
// scheduler hands over under a lock), so plain counters suffice.
uint64_t g_device = 0;
uint64_t g_host = 0;
uint64_t g_mark = 0;
std::FILE* g_out = nullptr;
std::vector<std::pair<uint64_t, uint64_t>> g_hostRanges; // sorted, [start, end)

bool isHost(uint64_t address)
{
    auto it = std::upper_bound(g_hostRanges.begin(), g_hostRanges.end(), std::make_pair(address, UINT64_MAX));
    return it != g_hostRanges.begin() && address < std::prev(it)->second;
}

void writeCounts(const char* what)
{
    std::fprintf(g_out, "%s %" PRIu64 " %" PRIu64 "\n", what, g_device, g_host);
    g_device = 0;
    g_host = 0;
}

void onMark(unsigned int, void*) { writeCounts("mark"); }

void onTranslate(qemu_plugin_id_t, qemu_plugin_tb* tb)
{
    uint64_t address = qemu_plugin_tb_vaddr(tb);
    // The marker's own block counts toward the next frame.
    if (address == g_mark)
        qemu_plugin_register_vcpu_tb_exec_cb(tb, onMark, QEMU_PLUGIN_CB_NO_REGS, nullptr);
    uint64_t* counter = isHost(address) ? &g_host : &g_device;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, counter, qemu_plugin_tb_n_insns(tb));
}

void onExit(qemu_plugin_id_t, void*)
{
    writeCounts("end");
    std::fclose(g_out);
}

bool readRanges(const char* path)
{
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    uint64_t start, end;
    while (std::fscanf(f, "%" SCNx64 " %" SCNx64, &start, &end) == 2)
        if (start < end)
            g_hostRanges.emplace_back(start, end);
    bool ok = std::feof(f);
    std::fclose(f);
    std::sort(g_hostRanges.begin(), g_hostRanges.end());
    return ok;
}

} // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv)
{
    std::string out, host;
    bool marked = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("mark=", 0) == 0) {
            char* end = nullptr;
            g_mark = std::strtoull(arg.c_str() + 5, &end, 16);
            marked = end && *end == 0 && end != arg.c_str() + 5;
        } else if (arg.rfind("out=", 0) == 0) {
            out = arg.substr(4);
        } else if (arg.rfind("host=", 0) == 0) {
            host = arg.substr(5);
        } else {
            std::fprintf(stderr, "framecount: unknown argument '%s' (mark=ADDR, out=FILE, host=RANGES)\n", argv[i]);
            return -1;
        }
    }
    if (!marked || out.empty()) {
        std::fprintf(stderr, "framecount: needs mark=ADDR (hexadecimal) and out=FILE\n");
        return -1;
    }
    if (!host.empty() && !readRanges(host.c_str())) {
        std::fprintf(stderr, "framecount: cannot read the ranges in %s\n", host.c_str());
        return -1;
    }
    g_out = std::fopen(out.c_str(), "w");
    if (!g_out) {
        std::fprintf(stderr, "framecount: cannot write %s\n", out.c_str());
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, onTranslate);
    qemu_plugin_register_atexit_cb(id, onExit, nullptr);
    return 0;
}
