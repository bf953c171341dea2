#pragma once
// The shop that buys (company 1, CNPJ 99.888.777/0001-61, São Paulo, group 5,
// today 20/12/2026) and the supplier's NF-e it receives, kept under
// build/artefatos/nfe-compra/.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"

// This installation (the test's program folder) trusts the test authority
// that signs the suppliers' notes.
void ConfiarNaAutoridadeDeTeste();

class CompraDeTeste : public TesteComDados {
protected:
    void SetUp() override;
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    void Produto(int codigo, const QString& descricao, const QString& barra = {}, const char* venda = "0", const char* margem = "0");
    // Reads and stages the note as the import window does.
    void Importar(const QByteArray& xml);
    int Linha(int n);  // CODIGO of the n-th staged line (0-based)
    QString Col(const QString& tabela, const QString& coluna, const QString& onde);
};
