#pragma once
// The Sintegra rows of a company and period read from the operational tables
// (purchases, NF-e, NFC-e), a register at a time, each row handed over as it
// is read.
#include "fiscal/files/sintegra/GeracaoSintegra.h"

class TDados;

class TFonteSintegraBanco : public IFonteSintegra {
public:
    TFonteSintegraBanco(TDados& dados, int empresa, const QDate& inicio, const QDate& fim);
    void Documentos50(const Receber<TDocumentoSintegra>& receber) override;
    void Documentos53(const Receber<TDocumentoSintegra>& receber) override;
    void Itens54(const Receber<TItemSintegra>& receber) override;
    void Resumos61(const Receber<TResumoDiarioSintegra>& receber) override;
    void Resumos61R(const Receber<TResumoProdutoSintegra>& receber) override;
    // The inventory of register 74 is not read here yet: no line.
    void Inventario74(const Receber<TInventarioSintegra>&) override {}
    void Produtos75(const Receber<TProdutoSintegra>& receber) override;

    // The company's registers 10 and 11.
    static TEmpresaSintegra Empresa(TDados& dados, int empresa);

private:
    void Documentos(bool st, const Receber<TDocumentoSintegra>& receber);
    TDados& dados_;
    int empresa_;
    QDate inicio_, fim_;
};
