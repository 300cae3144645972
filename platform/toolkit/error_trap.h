#pragma once
// Stands in for the toolkit's "resume next" error trap: a failing step is abandoned, the handler
// goes on with the next one, and the error is remembered for a later test.

#include <exception>

/// Runs steps of an event handler so that no exception leaves it.
class ErrorTrap final {
public:
    /// Runs one step; an error it raises is remembered instead of propagating.
    template <class Step>
    void run(Step&& step) noexcept
    {
        try {
            step();
        } catch (...) {
            m_errorRemembered = true;
        }
    }
    /// Whether any step since the trap was switched on raised an error.
    bool errorRemembered() const { return m_errorRemembered; }

private:
    bool m_errorRemembered = false;
};
