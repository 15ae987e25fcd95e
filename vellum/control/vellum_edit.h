// The editor classes over the viewer: TCustomVellumEdit adds the read-only switch, the editor
// options and the editor's rule that an empty document holds one empty text line, so that a
// caret always has a place; TVellumEdit is the class a window places (the main window's
// VellumEdit1, set read-only). Caret, undo and the editing operations themselves are not
// reached by this program: every edit is refused while the editor is read-only.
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

protected:
    void BeforeFormat() override;
    void AfterFormat() override;

private:
    // An empty document gets one empty text line in the current styles.
    void AddEmptyLine();

    TabNavigation FTabNavigation = rvtnNone;
};

class TVellumEdit : public TCustomVellumEdit {
public:
    TVellumEdit() = default;
};

} // namespace vellum
