#pragma once
// The load files of the shop's label-printing scales: the PLU and the price of
// each product with a scale code, the MGV item file "itensmgv.txt" and the
// nutrition file "Nutricionaismgv.txt" (Windows-1252, CR LF), and the
// diagnosis of which products enter the load.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDados;

// A product as the load reads it.
struct TProdutoBalanca {
    int Codigo = 0;
    QString CodBarra, PrefixoBalanca, Descricao, Unidade;
    Decimal PrVenda, PrecoPromo;
    QDate InicioPromocao, FimPromocao;
    QString ValidadeBal;   // as text: empty when null
    Decimal Calorias, Carboidratos, Proteinas, Gorduras, GorduraSat, GorduraTrans, Fibras, Sodio, Porcao;
    QString MedidaCaseira;
};

// The models of the scale-load list, in order, and the one chosen at opening.
QStringList ModelosDeBalanca();
int ModeloPadraoDeBalanca();
// The name a user reads for a model of the list (the list keeps the identifiers).
QString NomeDoModeloDeBalanca(const QString& modelo);
// Only the MGV item file is known here: the other models are refused by name.
bool ModeloGeraItensMgv(const QString& modelo);

// The logged company's scale-label prefix ("2" when empty or not a digit).
QString PrefixoDaEtiquetaBalanca(TDados& dados);
// The PLU (1 to 999999) by barcode, scale code or product code; -1 for none.
int PluDoProduto(const TProdutoBalanca& p, const QString& prefixo);
// The promotion price while it runs today, else the list price.
Decimal PrecoDaCarga(const TProdutoBalanca& p, const QDate& hoje);

// The 113-character line of a product; empty when its price in cents does not
// fit the six-digit field (R$ 10.000,00 or more): never sent with a cut price.
QString LinhaItensMgv(const TProdutoBalanca& p, int plu, const Decimal& preco);
// The 90-character nutrition line.
QString LinhaNutricionalMgv(const TProdutoBalanca& p, int plu);

// Every product with a scale code, in code order.
QList<TProdutoBalanca> ProdutosDaCarga(TDados& dados);

struct TResultadoCarga {
    int Incluidos = 0;
    int Ignorados = 0;                   // without a usable PLU
    QStringList PrecoAlto;               // "código - descrição" of those left out for their price
    QString Arquivo;
};
// Writes "itensmgv.txt" in the folder (replacing an older one) and, with
// `nutricional`, "Nutricionaismgv.txt". Throws an I/O error in Portuguese.
TResultadoCarga GerarCargaMgv(TDados& dados, const QString& pasta, bool nutricional, const QDate& hoje);
// Writes the nutrition file of the products that have a PLU.
void GerarNutricionalMgv(const QList<TProdutoBalanca>& produtos, const QString& prefixo, const QString& arquivo);
QString MensagemDaCarga(const TResultadoCarga& r);

// The output folder typed: trimmed, without a trailing separator, created with
// its parents. Empty `erro`: the cleaned folder; otherwise the message
// ("Informe a pasta…", "Não foi possível criar a pasta: …").
QString PrepararPastaDaCarga(const QString& texto, QString& erro, QString& tituloErro);

// A row of the diagnosis: products weighed or with a scale code.
struct TLinhaDiagnostico {
    int Codigo = 0;
    QString Descricao, Pesado, CodBalanca, CodBarras, Unidade, Situacao;
};
QList<TLinhaDiagnostico> DiagnosticoDaCarga(TDados& dados, const QDate& hoje);
