#pragma once
// Stands in for the toolkit's implicit window loading: a window named in code is created, and its
// load steps run, the first time it is shown or one of its controls is read.

#include <QObject>

#include <utility>

/// Holds one named window of the program: `Form2()` loads it on first use, `Form2.unload()` runs
/// its close steps and discards it, and the next use loads a fresh one.
template <class T>
class FormSlot final {
public:
    FormSlot() = default;
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;
    // A window still loaded when the program ends is left to the process's end on purpose.
    // QApplication does not delete windows without a parent (it only destroys their native
    // windows), so the window outlives it; but the slots are destroyed with the statics, after
    // QApplication, and deleting a widget then crashes in QWidget's destructor.
    ~FormSlot() = default;

    /// The window, loaded first if it is not loaded.
    T& operator()()
    {
        if (!m_form) {
            // Stored before the load steps run, so that a load step reaching back to this window
            // finds it instead of loading a second one.
            m_form = new T;
            m_form->setUnloadRequest([this] { unload(); });
            m_form->runLoad();
        }
        return *m_form;
    }

    /// Whether the window is loaded.
    bool isLoaded() const { return m_form != nullptr; }
    /// The window if it is loaded, else nullptr; never loads it.
    T* ifLoaded() const { return m_form; }

    /// Runs the close steps, hides and discards the window; does nothing if it is not loaded.
    void unload()
    {
        if (!m_form || m_unloading)
            return;
        // The window stays reachable by its name while its close steps run, as they may show or
        // read it; only then is it taken out of the slot.
        m_unloading = true;
        m_form->runUnload();
        T* form = std::exchange(m_form, nullptr);
        m_unloading = false;
        form->hide();
        form->setUnloadRequest({});
        // Usually called from one of the window's own handlers, so it cannot be deleted here.
        form->deleteLater();
    }

private:
    T* m_form = nullptr;
    bool m_unloading = false;
};
