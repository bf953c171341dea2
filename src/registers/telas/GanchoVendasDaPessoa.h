#pragma once
// The person list's F8 "Vendas": the sales report of the chosen person. The
// reports lie above the registers, so they install it at start-up; without it
// F8 says the report is not available.
#include <functional>

class QWidget;
class TDados;

using TGanchoVendasDaPessoa = std::function<void(TDados& dados, int codigoPessoa, QWidget* dono)>;
TGanchoVendasDaPessoa& GanchoVendasDaPessoa();
