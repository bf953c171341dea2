#pragma once
// What the point of sale offers the rest of the program, installed at
// start-up: the audit of a sale's money undone.
class TDados;

void InstalarServicosPDV(TDados& dados);
