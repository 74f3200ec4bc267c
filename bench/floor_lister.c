// SPDX-License-Identifier: MIT
/* SPDX-License-Identifier: MIT */
/* The least a listing of the browser's kind can do, as the floor start-up is measured
 * against: read the folder once with the entries' own types (no stat per name), keep
 * the first 800 names matching the extension in order with a bounded heap, count the
 * rest, print the count.
 *
 *   floor_lister FOLDER EXTENSION
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

enum { KEEP = 800 };

static char *heap[KEEP]; /* the largest kept name on top */
static int kept;

static void sift_down(int i) {
    for (;;) {
        int largest = i, l = 2 * i + 1, r = l + 1;
        if (l < kept && strcmp(heap[l], heap[largest]) > 0) largest = l;
        if (r < kept && strcmp(heap[r], heap[largest]) > 0) largest = r;
        if (largest == i) return;
        char *t = heap[i];
        heap[i] = heap[largest];
        heap[largest] = t;
        i = largest;
    }
}

static void keep(const char *name) {
    if (kept < KEEP) {
        int i = kept++;
        heap[i] = strdup(name);
        while (i > 0 && strcmp(heap[(i - 1) / 2], heap[i]) < 0) {
            char *t = heap[i];
            heap[i] = heap[(i - 1) / 2];
            heap[(i - 1) / 2] = t;
            i = (i - 1) / 2;
        }
    } else if (strcmp(name, heap[0]) < 0) {
        free(heap[0]);
        heap[0] = strdup(name);
        sift_down(0);
    }
}

static int by_name(const void *a, const void *b) { return strcmp(*(char *const *)a, *(char *const *)b); }

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: floor_lister FOLDER EXTENSION\n");
        return 2;
    }
    DIR *dir = opendir(argv[1]);
    if (!dir) {
        perror(argv[1]);
        return 1;
    }
    const size_t ext = strlen(argv[2]);
    long count = 0;
    for (struct dirent *e; (e = readdir(dir));) {
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
        const size_t n = strlen(e->d_name);
        if (n <= ext || e->d_name[n - ext - 1] != '.' || strcasecmp(e->d_name + n - ext, argv[2]) != 0)
            continue;
        ++count;
        keep(e->d_name);
    }
    closedir(dir);
    qsort(heap, (size_t)kept, sizeof heap[0], by_name);
    printf("%ld files listed, first %s\n", count, kept ? heap[0] : "-");
    return 0;
}
