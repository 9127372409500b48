// VEYL_WIDE_CLONES marks a byte-moving pass that gets an AVX2 form beside the plain one on x86-64,
// chosen at run time. The choice runs while the program is loaded, before a thread sanitizer's
// runtime is ready (its instrumented chooser ends the program there), so builds with that sanitizer
// keep the plain form.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define VEYL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEYL_THREAD_SANITIZER 1
#endif
#endif

#if defined(__x86_64__) && !defined(VEYL_THREAD_SANITIZER)
#define VEYL_WIDE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VEYL_WIDE_CLONES
#endif
