#pragma once
// The check of a consumer invoice before it is stored: every item's CFOP
// against the list accepted on an NFC-e and the state's exceptions. The
// engine's own rules are its schema, checked when the note is signed.
#include <QString>

struct TNFe;

// Empty when the note passes; otherwise "Erros encontrados", one line per
// refused item and the time the check took, for the operator.
QString ErrosDaValidacaoNFCe(const TNFe& nfe);
