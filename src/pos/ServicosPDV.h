#pragma once
// What the point of sale offers the rest of the program, installed at
// start-up: the audit of a sale's money undone, the card terminal, and the
// undo of card payments a power failure left without their confirmation.
#include <memory>

class TDados;
class IOperadorTef;

void InstalarServicosPDV(TDados& dados);
// The card terminal's dialogs, installed by the till's screens (without them
// every question of the terminal is declined).
void DefinirOperadorTef(std::shared_ptr<IOperadorTef> operador);
std::shared_ptr<IOperadorTef> OperadorTef();
