#pragma once
// The Sintegra rows of a company and period read from the operational tables
// (purchases, NF-e, NFC-e), a register at a time, each row handed over as it
// is read.
#include "fiscal/files/sintegra/GeracaoSintegra.h"

class TDados;

class TFonteSintegraBanco : public IFonteSintegra {
public:
    // `inventario`: the date of register 74's stock; none (invalid) writes no 74.
    TFonteSintegraBanco(TDados& dados, int empresa, const QDate& inicio, const QDate& fim, const QDate& inventario = {});
    void Documentos50(const Receber<TDocumentoSintegra>& receber) override;
    void Documentos53(const Receber<TDocumentoSintegra>& receber) override;
    void Itens54(const Receber<TItemSintegra>& receber) override;
    void Resumos61(const Receber<TResumoDiarioSintegra>& receber) override;
    void Resumos61R(const Receber<TResumoProdutoSintegra>& receber) override;
    // The company's stock at the inventory date, per product with a positive
    // balance, by description: quantities bought (fiscal purchases) and
    // entered by NF-e less those sold by NFC-e and NF-e, valued at the cost.
    void Inventario74(const Receber<TInventarioSintegra>& receber) override;
    void Produtos75(const Receber<TProdutoSintegra>& receber) override;

    // The company's registers 10 and 11.
    static TEmpresaSintegra Empresa(TDados& dados, int empresa);

private:
    void Documentos(bool st, const Receber<TDocumentoSintegra>& receber);
    TDados& dados_;
    int empresa_;
    QDate inicio_, fim_, inventario_;
};
