#pragma once
// The one way tests replace a platform call: the replacement is undone when it goes out of scope,
// so that no test has to remember to put the real call back.

#include <utility>

/// Holds a replacement in a process-wide hook and puts the hook's previous value back when
/// destroyed; overrides nest, the innermost one winning while it lives. Neither copied nor moved:
/// it is made where it is kept (a local or a member), so it is undone exactly once.
template <typename Hook>
class [[nodiscard]] ScopedOverride final {
public:
    ScopedOverride(Hook& hook, Hook replacement)
        : m_hook(hook), m_previous(std::exchange(hook, std::move(replacement)))
    {
    }
    ~ScopedOverride() { m_hook = std::move(m_previous); }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Hook& m_hook;
    Hook m_previous;
};
