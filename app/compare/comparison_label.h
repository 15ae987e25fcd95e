// The label above a comparison: which snapshot is the old side and which the new one, and what
// the comparison found, fitted into the width beside the change counter.
#pragma once

#include <QString>

class QFontMetrics;

namespace wenlocke {

struct ComparisonLabel {
    QString older;      // the row texts of the two sides
    QString newer;
    QString state;      // what was found or what is happening, in full
    QString shortState; // the same in fewer characters; empty when there is no shorter form
};

// 旧：OLDER  新：NEWER（STATE）
QString ComparisonLabelText(const ComparisonLabel& label);

// The label as it fits WIDTH pixels of METRICS. The names give way first: what both share at
// their start (the day) and at their end is left out, so that what tells them apart (the time)
// stays; then the state takes its short form; only then is the end cut off.
QString FitComparisonLabel(const ComparisonLabel& label, const QFontMetrics& metrics, int width);

// True when FitComparisonLabel had to cut the end off.
bool LabelCut(const QString& shown);

// Any other label text in WIDTH pixels, cut in the middle.
QString FitPlainLabel(const QString& text, const QFontMetrics& metrics, int width);

} // namespace wenlocke
