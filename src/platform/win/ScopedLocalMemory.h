#pragma once
// Memory that a system call allocated for its caller with LocalAlloc (FormatMessage with
// FORMAT_MESSAGE_ALLOCATE_BUFFER), freed with LocalFree when the owner goes out of scope. Give
// the pointer to an owner as soon as the call returns.

#include "platform/win/ScopedHandle.h"

#include <windows.h>

template <class Element>
struct LocalMemoryTraits {
    using Handle = Element*;
    static Element* none() { return nullptr; }
    static bool valid(Element* memory) { return memory != nullptr; }
    static void release(Element* memory) { LocalFree(memory); }
};

template <class Element>
using ScopedLocalMemory = ScopedHandle<LocalMemoryTraits<Element>>;
