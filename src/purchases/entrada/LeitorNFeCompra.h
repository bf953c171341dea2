#pragma once
// The supplier's NF-e as it reaches the shop (procNFe or a bare NFe 4.00,
// model 55), read from outside safely: a size limit, no DTD, entity or
// network, the official schema, the signature, the recipient being this
// company, the key of infNFe matching the protocol's, and the test that it is
// a purchase at all. Nothing is written here.
#include "platform/fiscal/ProvaDoEmitente.h"
#include "platform/fiscal/NFe.h"
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QString>

typedef struct _xmlDoc xmlDoc;

// A refusal of the reader: the dialog's title, its message and detail lines.
class ErroNotaDoFornecedor : public Excecao {
public:
    ErroNotaDoFornecedor(QString titulo, const QString& mensagem, QString detalhe = {})
        : Excecao(mensagem), m_titulo(std::move(titulo)), m_detalhe(std::move(detalhe)) {}
    QString Classe() const override { return QStringLiteral("ErroNotaDoFornecedor"); }
    const QString& Titulo() const { return m_titulo; }
    const QString& Detalhe() const { return m_detalhe; }

private:
    QString m_titulo, m_detalhe;
};

struct TNotaDoFornecedor {
    QByteArray Xml;  // the file's bytes, as received
    TNFe Nota;
    QString Chave;   // the 44 digits of infNFe's Id
};

struct TRegrasDaLeitura {
    QString DocumentoDaEmpresa;  // CNPJ or CPF of the recipient this shop is (digits)
    TRaizesConfiaveis Raizes;    // the roots an issuer's certificate must chain to
    QString PastaEsquemas;       // root holding nfe/; empty: the program's
    qsizetype Limite = 10 * 1024 * 1024;
};

namespace LeitorNFeCompra {
// The limit of the installation (Compras.ini, [XmlCompra] LimiteMiB, 10 by default).
qsizetype LimiteDaInstalacao();

int ValorInteiroDaTag(const QString& xml, const QString& tag);
void LerFinalidadeETipo(const QString& xml, int& finNFe, int& tpNF);
// Empty for a purchase, else the refusal text.
QString MotivoNaoCompra(const QString& xml);

// The one check of the note's signature the purchase entry relies on: one
// note, signed on the infNFe read by its issuer's own certificate, valid at
// the issue and chained to a trusted root.
bool AssinaturaDaNotaConfere(xmlDoc* doc, const TNFe& nota, const TRaizesConfiaveis& raizes, QString* erro);

// Raises ErroNotaDoFornecedor with the Portuguese reason on any refusal.
TNotaDoFornecedor Ler(const QByteArray& xml, const TRegrasDaLeitura& regras);
// The file is measured before it is read.
TNotaDoFornecedor LerArquivo(const QString& caminho, const TRegrasDaLeitura& regras);
}
