#pragma once
// The line builders of the Sintegra file: each takes the values of one
// register and returns its 126-character line; they read nothing themselves.
#include "platform/base/Decimal.h"
#include "platform/fiscal/sintegra/LinhaSintegra.h"

#include <QDate>
#include <QString>

struct TEmpresaSintegra {
    QString Cnpj, Ie, Razao, Cidade, Uf, Fone, Endereco, Numero, Complemento, Bairro, Cep, Responsavel;
};

struct TCabecalhoSintegra {
    QDate Inicio, Fim;
    int Convenio = 3;     // position of the choice plus one
    int Natureza = 3;
    QString Finalidade = QStringLiteral("1");
};

// One document line of registers 50 and 53.
struct TDocumentoSintegra {
    QString Cnpj, Ie, Uf, Serie, Cfop, Emitente, Situacao;
    QDate Data;
    int Modelo = 55;
    qint64 Numero = 0;
    Decimal Total, BaseIcms, Icms, Isenta, Outras, Aliquota;
};

struct TItemSintegra {
    QString Cnpj, Serie, Cfop, Cst, Produto;
    int Modelo = 55;
    qint64 Numero = 0;
    int Item = 0;
    Decimal Quantidade, Valor, Desconto, BaseIcms, BaseSt, Ipi, Aliquota;
};

struct TResumoDiarioSintegra {   // register 61
    QDate Data;
    int Modelo = 65;
    QString Serie;
    qint64 Primeiro = 0, Ultimo = 0;
    Decimal Total, BaseIcms, Icms, Aliquota;
};

struct TResumoProdutoSintegra {  // register 61R
    QDate Mes;
    QString Produto;
    Decimal Quantidade, Valor, BaseIcms, Aliquota;
};

struct TInventarioSintegra {     // register 74
    QDate Data;
    QString Produto, Uf;
    Decimal Quantidade, Valor;
};

struct TProdutoSintegra {        // register 75
    QDate Inicio, Fim;
    QString Produto, Ncm, Descricao, Unidade;
};

namespace RegistrosSintegra {
TLinhaSintegra Registro10(const TEmpresaSintegra& e, const TCabecalhoSintegra& c);
TLinhaSintegra Registro11(const TEmpresaSintegra& e);
TLinhaSintegra Registro50(const TDocumentoSintegra& d);
// `base` and `valor` of the ST withheld.
TLinhaSintegra Registro53(const TDocumentoSintegra& d, const Decimal& base, const Decimal& valor);
TLinhaSintegra Registro54(const TItemSintegra& i);
TLinhaSintegra Registro61(const TResumoDiarioSintegra& r);
TLinhaSintegra Registro61R(const TResumoProdutoSintegra& r);
TLinhaSintegra Registro74(const TInventarioSintegra& r);
TLinhaSintegra Registro75(const TProdutoSintegra& p);

// The IE as written: its digits, or "ISENTO" as given.
QString IeDoArquivo(const QString& ie);
// Register 50's values by the CFOP ("x102" taxed or exempt, others "outras").
void AplicarRegraDoRegistro50(TDocumentoSintegra& d, const Decimal& valorSt);
}
