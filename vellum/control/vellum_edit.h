// The editor classes over the viewer: TCustomVellumEdit adds the read-only switch, the editor
// options, the caret with its key table, and the editor's rule that an empty document holds one
// empty text line, so that a caret always has a place; TVellumEdit is the class a window places
// (the main window's snapshot view, set read-only). Undo and the editing operations themselves
// are not reached by this program: every edit is refused while the editor is read-only, each
// path through the one check CanChange.
#pragma once

#include "vellum/control/custom_vellum.h"

#include <cstdint>

namespace vellum {

enum TRVEditorOption : int {
    rvoClearTagOnStyleApp = 0,
    rvoCtrlJumps = 1,
    rvoDoNotWantReturns = 2,
    rvoDoNotWantShiftReturns = 3,
    rvoWantTabs = 4,
    rvoAutoSwitchLang = 5,
    rvoHideReadOnlyCaret = 6,
};
using TRVEditorOptions = uint32_t;

enum TRVDragDropFormat : int {
    rvddRVF = 0,
    rvddRTF = 1,
    rvddText = 2,
    rvddUnicodeText = 3,
    rvddBitmap = 4,
    rvddMetafile = 5,
    rvddFiles = 6,
    rvddURL = 7,
    rvddHTML = 8,
};
using TRVDragDropFormats = uint32_t;

enum TRVLiveSpellingMode : uint8_t { rvlspManualStart, rvlspOnChange };

// Which objects Tab moves the focus between.
enum TabNavigation : uint8_t { rvtnNone, rvtnTab, rvtnCtrlTab };

class TCustomVellumEdit : public TCustomVellum {
public:
    TCustomVellumEdit();

    virtual void SetReadOnly(bool value);
    virtual bool GetReadOnly() const;
    // Whether an edit may go ahead: a read-only editor refuses, and beeps when the style sheet
    // allows sounds.
    virtual bool CanChange();

    TRVEditorOptions EditorOptions = OptionBit<TRVEditorOptions>(rvoCtrlJumps) |
                                     OptionBit<TRVEditorOptions>(rvoWantTabs);
    int32_t UndoLimit = -1; // unlimited
    TRVDragDropFormats AcceptDragDropFormats =
        OptionBit<TRVDragDropFormats>(rvddRVF) | OptionBit<TRVDragDropFormats>(rvddRTF) |
        OptionBit<TRVDragDropFormats>(rvddText) | OptionBit<TRVDragDropFormats>(rvddUnicodeText) |
        OptionBit<TRVDragDropFormats>(rvddBitmap) | OptionBit<TRVDragDropFormats>(rvddMetafile) |
        OptionBit<TRVDragDropFormats>(rvddFiles);
    TRVLiveSpellingMode LiveSpellingMode = rvlspOnChange;
    TabNavigation GetTabNavigation() const { return FTabNavigation; }
    // The editor moves the focus with Tab only out of itself: any other value than rvtnNone
    // raises "Not supported in editor".
    void SetTabNavigation(TabNavigation value);
    // The text and paragraph styles new text gets.
    int32_t CurTextStyleNo = 0;
    int32_t CurParaStyleNo = 0;

    TRVEditRVData& EditData() const { return static_cast<TRVEditRVData&>(RVData()); }

    void ClearDocument() override;
    void FocusChanged(bool focused) override;
    // A new width lays the lines out anew: the caret finds its stop again.
    void ClientResized() override;

    // ---- Input: the key table (edit_keys.cpp), typing and the middle button's paste.
    bool KeyPressed(const KeyInput& input) override;
    bool WantsKey(const KeyInput& input) const override;
    void TextTyped() override;
    void MouseDown(const MouseInput& input) override;
    void SelectionEndMoved() override;
    // Shows the caret at its stop while the control has the focus (a read-only editor too,
    // unless rvoHideReadOnlyCaret); hides it otherwise.
    void ShowCaret();

protected:
    void BeforeFormat() override;
    void AfterFormat() override;
    void AfterVScroll() override;
    void AfterHScroll() override;

private:
    // An empty document gets one empty text line in the current styles.
    void AddEmptyLine();
    // Undo and redo: nothing to undo in a read-only editor, which beeps whatever the sound setting.
    void RefuseUndo();
    // Moves the caret to TO, extending the selection from its anchor with EXTEND or collapsing
    // it there without; VISIBLE scrolls the caret into view.
    void MoveCaretTo(DrawPosition to, bool extend, bool visible);
    bool MoveByKey(const KeyInput& input);
    // An arrow for the table holding a cell selection (it moves the far corner); false when no
    // table takes it.
    bool CellSelectionKey(platform::VirtualKey key);
    void ScrollCaretIntoView();
    // Up and Down: the nearest stop of the line above or below. On the first or last line the
    // view goes to its end and the caret stays (VISIBLE false); with EXTEND the caret goes to
    // that line's edge instead.
    DrawPosition LineTarget(bool up, bool extend, const CaretStop& caret, bool& visible);
    // Where Ctrl+Right and Ctrl+Left take the caret (inside its text piece; elsewhere one stop).
    DrawPosition WordRightTarget(const CaretStop& caret);
    DrawPosition WordLeftTarget(const CaretStop& caret);
    // Ctrl+Shift+Up and Down: the start of the caret's paragraph (of the one before when the
    // caret is there already), and of the next one (the document's end after the last).
    DrawPosition ParagraphStartBefore(const CaretStop& caret);
    DrawPosition ParagraphStartAfter(const CaretStop& caret);
    // Page Down and Page Up: the caret's target, scrolling as they go.
    DrawPosition PageDownTarget(const CaretStop& caret);
    DrawPosition PageUpTarget(const CaretStop& caret);

    TabNavigation FTabNavigation = rvtnNone;
};

class TVellumEdit : public TCustomVellumEdit {
public:
    TVellumEdit() = default;
};

} // namespace vellum
