#pragma once

// The C library's heap hands freed memory back to the system only in part. By default it raises the size above which
// a block gets pages of its own, and the free memory it keeps at the top of a heap, to the largest block freed so far;
// after a battle's large pictures the memory held between two screens then drifts by a megabyte with the order in
// which they were freed.

/// Keeps both limits where the library starts them.
void HoldHeapLimits();

/// Hands the pages that the heap keeps free back to the system. Any thread may call it.
void ReleaseFreeHeapPages();
