#pragma once
// The help topics of a panel's help buttons, by tag: each button (a small tool button "?" named
// "btnHelp<tag>", its tag in the "tag" property) opens the help window with its topic's title,
// height and HTML text.

#include <QString>
#include <vector>

class QToolButton;
class QWidget;

namespace tarrow {

struct THelpTopic {
    QString title;
    int height = 200;
    QString html;
};

class THelpTable {
public:
    explicit THelpTable(std::vector<THelpTopic> topics) : topics_(std::move(topics)) {}

    int count() const { return static_cast<int>(topics_.size()); }
    const THelpTopic &topic(int tag) const { return topics_.at(static_cast<size_t>(tag)); }
    // Opens the help window of the tag's topic over parent (nothing for an unknown tag).
    void show(QWidget *parent, int tag) const;
    // A help button for the tag, a child of parent, that opens the topic over parent.
    QToolButton *button(QWidget *parent, int tag) const;

private:
    std::vector<THelpTopic> topics_;
};

}  // namespace tarrow
