#pragma once
// The shop that buys (company 1, CNPJ 99.888.777/0001-61, São Paulo, group 5,
// today 20/12/2026) and the supplier's NF-e it receives: built, keyed and
// signed by the fiscal engine with a test certificate of the supplier, with
// the authority's protocol, and kept under build/artefatos/nfe-compra/.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/NFe.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

inline constexpr const char* kCnpjLoja = "99888777000161";

struct TItemDeTeste {
    QString cProd = QStringLiteral("A1"), xProd = QStringLiteral("ARROZ TIPO 1 5KG"), cEAN = QStringLiteral("SEM GTIN");
    QString uCom = QStringLiteral("UN"), uTrib = QStringLiteral("UN"), CFOP = QStringLiteral("5102");
    QString qCom = QStringLiteral("10"), qTrib = QStringLiteral("10"), vProd = QStringLiteral("100.00");
    QString vFrete;  // empty: none
    enum class Icms { Normal, St60, Simples } icms = Icms::Normal;
    QString vICMSSTRet = QStringLiteral("10.00");
};

struct TDupDeTeste {
    QString nDup, dVenc, vDup;
};

struct TNotaDeTeste {
    int numero = 101;
    QString serie = QStringLiteral("1");
    QString ufEmitente = QStringLiteral("SP");
    QString crt = QStringLiteral("3");
    QString destinatario = QString::fromLatin1(kCnpjLoja);
    QString finNFe = QStringLiteral("1"), tpNF = QStringLiteral("1");
    QString vFreteNota;  // freight of the note carried by no line
    std::vector<TItemDeTeste> itens{TItemDeTeste()};
    std::vector<TDupDeTeste> dups;
};

TNFe MontarNota(const TNotaDeTeste& n);
// Signed, with protocol; `nome` also names the kept file.
QByteArray NotaAssinada(const TNotaDeTeste& n, const QString& nome = {});
QString ArtefatoCompra(const QString& nome);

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
