// framecount: counts the guest instructions a program runs under the
// emulator between calls of a marker function, split into the program's own
// code and the host's stand-in code (address ranges given in a file).
//   qemu-arm -plugin libframecount.so,mark=ADDR,out=FILE[,host=RANGES][,shared=RANGES] PROGRAM ...
// ADDR is the marker's entry address in hexadecimal; RANGES files hold lines
// "START END" (hexadecimal, END exclusive): host= the host's code, shared=
// code that counts for whoever runs it (the C and C++ run-time libraries):
// on each thread, a shared block counts as the host's when the last block
// outside the shared code that thread ran was the host's, else as the
// program's (a thread counts as the host's until it has run any other code).
// FILE gets a line "mark DEVICE HOST" at every call of the marker (the
// instructions since the last one, or since the start) and "end DEVICE HOST"
// when the program ends. Blocks are counted whole when they start to run: a
// block left early by a fault counts in full (the programs measured take
// none).
//
// The emulator runs the program's threads on threads of its own, at the same
// time: a thread that has just handed the turn over to another is still
// running its C library's wait when the other one reaches the next mark. So
// every emulated processor counts into counters of its own, which only its
// thread writes, and a mark reads all of them: no count is lost or counted
// twice, and a frame only gains or loses the few instructions a thread runs
// while another crosses the mark.

#include "tools/framecount/QemuPlugin.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

int qemu_plugin_version = 1;

namespace {

enum Kind : uintptr_t { kDevice = 0, kHost = 1, kShared = 2 };

// One emulated processor's counts, written only by its own thread (plain
// loads and stores, no read-modify-write across threads) and read at marks.
struct alignas(64) Processor {
    std::atomic<uint64_t> counts[2];
    uintptr_t context = kHost; // whom its shared blocks count for
};

// Processors beyond this share slots (and may then lose counts): the
// programs measured run a handful of threads.
constexpr unsigned kProcessors = 1024;
Processor g_processors[kProcessors];

uint64_t g_mark = 0;
uint64_t g_written[2] = { 0, 0 };
std::FILE* g_out = nullptr;
using Ranges = std::vector<std::pair<uint64_t, uint64_t>>; // sorted, [start, end)
Ranges g_hostRanges;
Ranges g_sharedRanges;

bool inRanges(const Ranges& ranges, uint64_t address)
{
    auto it = std::upper_bound(ranges.begin(), ranges.end(), std::make_pair(address, UINT64_MAX));
    return it != ranges.begin() && address < std::prev(it)->second;
}

void writeCounts(const char* what)
{
    uint64_t total[2] = { 0, 0 };
    for (const Processor& p : g_processors)
        for (int k = 0; k < 2; ++k)
            total[k] += p.counts[k].load(std::memory_order_relaxed);
    std::fprintf(g_out, "%s %" PRIu64 " %" PRIu64 "\n", what, total[kDevice] - g_written[kDevice],
        total[kHost] - g_written[kHost]);
    g_written[kDevice] = total[kDevice];
    g_written[kHost] = total[kHost];
}

void onMark(unsigned int, void*) { writeCounts("mark"); }

// A block's user data: its instruction count above its kind.
constexpr unsigned kKindBits = 2;

void onBlock(unsigned int processor, void* data)
{
    Processor& p = g_processors[processor % kProcessors];
    uintptr_t word = reinterpret_cast<uintptr_t>(data);
    uintptr_t kind = word & ((1u << kKindBits) - 1);
    if (kind == kShared)
        kind = p.context;
    else
        p.context = kind;
    std::atomic<uint64_t>& counter = p.counts[kind];
    counter.store(counter.load(std::memory_order_relaxed) + (word >> kKindBits), std::memory_order_relaxed);
}

void onTranslate(qemu_plugin_id_t, qemu_plugin_tb* tb)
{
    uint64_t address = qemu_plugin_tb_vaddr(tb);
    // The marker's own block counts toward the next frame.
    if (address == g_mark)
        qemu_plugin_register_vcpu_tb_exec_cb(tb, onMark, QEMU_PLUGIN_CB_NO_REGS, nullptr);
    uintptr_t kind = inRanges(g_hostRanges, address) ? kHost : (inRanges(g_sharedRanges, address) ? kShared : kDevice);
    uintptr_t word = (uintptr_t(qemu_plugin_tb_n_insns(tb)) << kKindBits) | kind;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, onBlock, QEMU_PLUGIN_CB_NO_REGS, reinterpret_cast<void*>(word));
}

void onExit(qemu_plugin_id_t, void*)
{
    writeCounts("end");
    std::fclose(g_out);
}

bool readRanges(const char* path, Ranges& ranges)
{
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    uint64_t start, end;
    while (std::fscanf(f, "%" SCNx64 " %" SCNx64, &start, &end) == 2)
        if (start < end)
            ranges.emplace_back(start, end);
    bool ok = std::feof(f);
    std::fclose(f);
    std::sort(ranges.begin(), ranges.end());
    return ok;
}

} // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv)
{
    std::string out, host, shared;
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
        } else if (arg.rfind("shared=", 0) == 0) {
            shared = arg.substr(7);
        } else {
            std::fprintf(stderr,
                "framecount: unknown argument '%s' (mark=ADDR, out=FILE, host=RANGES, shared=RANGES)\n", argv[i]);
            return -1;
        }
    }
    if (!marked || out.empty()) {
        std::fprintf(stderr, "framecount: needs mark=ADDR (hexadecimal) and out=FILE\n");
        return -1;
    }
    for (auto [path, ranges] : { std::pair { &host, &g_hostRanges }, std::pair { &shared, &g_sharedRanges } }) {
        if (!path->empty() && !readRanges(path->c_str(), *ranges)) {
            std::fprintf(stderr, "framecount: cannot read the ranges in %s\n", path->c_str());
            return -1;
        }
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
