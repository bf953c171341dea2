#pragma once
// What an invoice line says about packages: whether its unit is a box, pack
// or bundle, how many units one package holds, the short unit code the shop
// stores, and the supplier's package marker taken out of a description. Every
// comparison is on upper case; the vocabulary of package words comes from
// EMBALAGEM_TERMO when loaded, else from the built-in lists.
#include <QString>
#include <QStringList>

enum class TFonteFator { ffNenhuma, ffXmlTributavel, ffUnidade, ffDescricao };

struct TFatorEmbalagem {
    double Fator = 0;  // units per package, 0 when none
    TFonteFator Fonte = TFonteFator::ffNenhuma;
    bool Exato = false;  // only a factor from the invoice's own tax unit
    QString Explicacao;
};

QString NormalizarTexto(const QString& s);
QString PrefixoDeLetras(const QString& s);
bool EhUnidadeDeEmbalagem(const QString& unidade);
bool EhUnidadeDeMedida(const QString& unidade);
QString UnidadeCurta(const QString& unidade);
int FatorPelaUnidade(const QString& unidade);
int FatorPelaDescricao(const QString& descricao);
TFatorEmbalagem FatorEmbalagem(const QString& uCom, const QString& uTrib, const QString& xProd, double qCom, double qTrib);

// Replaces the loaded word lists; an empty list means "use the built-in one".
void DefinirVocabularioEmbalagem(const QStringList& termosTransporte, const QStringList& termosProduto);
QString LimparDescricaoEmbalagem(const QString& descricao, const QString& unidadeVenda);

// One staged line, as the questions about it need it.
struct TLinhaEntrada {
    QString UnidadeEntrada, UnidadeVenda;
    double QtdEntrada = 0, QtdVenda = 0;
    QString DescricaoLocal, DescricaoFornecedor;
    double ValorUnitario = 0, MedianaDaNota = 0;

    bool CaraDemaisParaSerUnidade() const;
    bool EntraComoEmbalagem() const;
    bool VendeSoltoNaoAEmbalagem() const;
    bool TemNomeCruDoFornecedor() const;
};
