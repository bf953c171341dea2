#pragma once
// "Reimprimir NFC-e": the NFC-e transmitted or issued in contingency in a
// period, and the chosen one's receipt printed again from its stored XML.
#include "pos/telas/JanelaReimpressao.h"

class TfrmReimprimir : public TJanelaReimpressao {
    Q_OBJECT
public:
    explicit TfrmReimprimir(TDados& dados, QWidget* dono = nullptr);

protected:
    void PrepararLista(const QDate& de, const QDate& ate, TConsulta& consulta) override;
    void ImprimirCodigo(int codigo) override;
};
