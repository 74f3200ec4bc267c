// SPDX-License-Identifier: MIT
/* The least a batch conversion can do, as the floor the benchmark measures Zorvane
 * against: for each file, read it whole, convert it between the two layouts the
 * benchmark writes (8-bit BMP of 320 x 200 with a 256-entry palette, bottom row
 * first; colour-mapped TGA with a 24-bit map, top row first) and write the result as
 * Zorvane does. Palette components pass through 6 bits, as Zorvane keeps them.
 *
 *   minimal_loop bmp2tga|tga2bmp plain|grouped [-t THREADS] FILE...
 *
 * "plain" writes a new output as an unnamed file in the output's folder (O_TMPFILE)
 * and links it under its name when complete (one folder operation); where the name is
 * taken it falls back to a temporary file and a rename. "grouped" makes the replaces
 * durable at batch cost: every file is written to a temporary file and its writeback
 * started at once (sync_file_range), then in groups of 64 each is synced and renamed.
 * With -t the files are shared out over THREADS threads taking them in order from one
 * counter, each with its own buffers and group. Outputs are the sources' names with
 * the other extension in lower case.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { W = 320, H = 200, BMP_HEADER = 54, BMP_PALETTE = 1024, TGA_HEADER = 18, TGA_MAP = 768, GROUP = 64 };

static void die(const char *what, const char *name) {
    perror(name);
    fprintf(stderr, "minimal_loop: %s failed\n", what);
    exit(1);
}

static void put16(uint8_t *at, unsigned v) {
    at[0] = v & 255;
    at[1] = v >> 8;
}
static void put32(uint8_t *at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

static size_t bmp_to_tga(const uint8_t *in, uint8_t *out) {
    uint32_t offset = in[10] | in[11] << 8 | in[12] << 16 | (uint32_t)in[13] << 24;
    memset(out, 0, TGA_HEADER);
    out[1] = 1; /* a colour map */
    out[2] = 1; /* uncompressed, colour-mapped */
    put16(out + 5, 256);
    out[7] = 24;
    put16(out + 12, W);
    put16(out + 14, H);
    out[16] = 8;
    out[17] = 0x20; /* top row first */
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) out[TGA_HEADER + 3 * i + c] = in[BMP_HEADER + 4 * i + c] & 0xFC;
    uint8_t *pixels = out + TGA_HEADER + TGA_MAP;
    for (int y = 0; y < H; ++y) memcpy(pixels + (size_t)y * W, in + offset + (size_t)(H - 1 - y) * W, W);
    return TGA_HEADER + TGA_MAP + (size_t)W * H;
}

static size_t tga_to_bmp(const uint8_t *in, uint8_t *out) {
    const uint8_t *map = in + TGA_HEADER + in[0];
    const uint8_t *pixels = map + TGA_MAP;
    const int top_first = (in[17] & 0x20) != 0;
    const uint32_t data = BMP_HEADER + BMP_PALETTE;
    memset(out, 0, data);
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, data + W * H);
    put32(out + 10, data);
    put32(out + 14, 40);
    put32(out + 18, W);
    put32(out + 22, H);
    put16(out + 26, 1);
    put16(out + 28, 8);
    put32(out + 34, W * H);
    put32(out + 46, 256);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) out[BMP_HEADER + 4 * i + c] = map[3 * i + c] & 0xFC;
    for (int y = 0; y < H; ++y) {
        const int stored = top_first ? H - 1 - y : y; /* BMP rows: bottom first */
        memcpy(out + data + (size_t)y * W, pixels + (size_t)stored * W, W);
    }
    return data + (size_t)W * H;
}

struct pending {
    int fd;
    char temporary[4096];
    char target[4096];
};

static void output_name(const char *source, const char *extension, char *out) {
    snprintf(out, 4096, "%s", source);
    char *dot = strrchr(out, '.');
    if (dot) snprintf(dot, 4096 - (size_t)(dot - out), ".%s", extension);
}

static void place(struct pending *p, int durable) {
    if (durable && fsync(p->fd) != 0) die("fsync", p->temporary);
    if (close(p->fd) != 0) die("close", p->temporary);
    if (rename(p->temporary, p->target) != 0) die("rename", p->target);
}

static int link_unnamed(const char *target, const uint8_t *out, size_t n) {
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", target);
    char *slash = strrchr(folder, '/');
    if (slash)
        *slash = 0;
    else
        snprintf(folder, sizeof folder, ".");
    const int fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    if (write(fd, out, n) != (ssize_t)n) die("write", target);
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const int linked = linkat(AT_FDCWD, self, AT_FDCWD, target, AT_SYMLINK_FOLLOW) == 0;
    if (!linked && errno != EEXIST) die("linkat", target);
    close(fd);
    return linked;
}

struct run {
    int to_tga, grouped, count;
    char **names;
    atomic_int next;
};

static void *work(void *arg) {
    struct run *r = arg;
    uint8_t *in = malloc(256 * 1024), *out = malloc(256 * 1024);
    struct pending *group = malloc(GROUP * sizeof *group);
    if (!in || !out || !group) die("malloc", "buffers");
    int waiting = 0;
    for (int i; (i = atomic_fetch_add(&r->next, 1)) < r->count;) {
        const char *name = r->names[i];
        const int src = open(name, O_RDONLY | O_CLOEXEC);
        if (src < 0) die("open", name);
        const ssize_t got = read(src, in, 256 * 1024);
        if (got < (ssize_t)(TGA_HEADER + TGA_MAP)) die("read", name);
        close(src);
        const size_t n = r->to_tga ? bmp_to_tga(in, out) : tga_to_bmp(in, out);

        struct pending *p = &group[waiting];
        output_name(name, r->to_tga ? "tga" : "bmp", p->target);
        if (!r->grouped && link_unnamed(p->target, out, n)) continue;
        snprintf(p->temporary, sizeof p->temporary, "%s.%d.tmp", p->target, i);
        p->fd = open(p->temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (p->fd < 0) die("create", p->temporary);
        if (write(p->fd, out, n) != (ssize_t)n) die("write", p->temporary);
        if (!r->grouped) {
            place(p, 0);
            continue;
        }
        sync_file_range(p->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (++waiting == GROUP) {
            for (int k = 0; k < waiting; ++k) place(&group[k], 1);
            waiting = 0;
        }
    }
    for (int k = 0; k < waiting; ++k) place(&group[k], 1);
    free(in);
    free(out);
    free(group);
    return NULL;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: minimal_loop bmp2tga|tga2bmp plain|grouped [-t THREADS] FILE...\n");
        return 2;
    }
    struct run r = {.to_tga = strcmp(argv[1], "bmp2tga") == 0, .grouped = strcmp(argv[2], "grouped") == 0};
    int first = 3, threads = 1;
    if (argc > 4 && strcmp(argv[3], "-t") == 0) {
        threads = atoi(argv[4]);
        first = 5;
    }
    if (threads < 1 || threads > 256) threads = 1;
    r.names = argv + first;
    r.count = argc - first;
    atomic_init(&r.next, 0);
    pthread_t ids[256];
    for (int t = 1; t < threads; ++t)
        if (pthread_create(&ids[t], NULL, work, &r) != 0) die("pthread_create", "threads");
    work(&r);
    for (int t = 1; t < threads; ++t) pthread_join(ids[t], NULL);
    return 0;
}
