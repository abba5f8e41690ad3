#pragma once

#include <QString>

// The texts every card window shares while it issues a card, and the card picked for replacement
// in the register window.
struct IssueTexts {
    QString NewCardNo;       // six digits drawn for the card being written
    QString IssueKindName;   // kind name stored with the card
    QString CheckInText;
    QString CheckOutText;
    QString ReplaceFlag = QStringLiteral("00");  // "00" nothing picked, "01" a card was picked
    QString ReplaceCardNo;
};
