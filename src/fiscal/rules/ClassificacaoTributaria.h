#pragma once
// The official IBS/CBS classification table (CCLASSTRIB_OFICIAL) as the shop
// sees and corrects it. A corrected row is marked, so that the repeatable
// seed that keeps the table in step with the publication leaves it as the
// shop corrected it.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class TConexao;
class TConsulta;

// Every column shown, in order, with its band ("Classificação|CCLASSTRIB").
struct TColunaClassificacao {
    QString Faixa, Coluna;
    bool Longo = false;   // long text: read-only in the grid, edited in the card below
    bool Quebra = false;  // the text wraps in its cell
};
const QList<TColunaClassificacao>& ColunasClassificacao();

// One official classification as the pickers offer it.
struct TClassificacaoOficial {
    QString Codigo, Nome, DescricaoCST;
};
// Every official classification once, ordered by its code.
QList<TClassificacaoOficial> ClassificacoesOficiais(TConexao& conexao);
// Whether the code is one of the official classifications.
bool ClassificacaoOficial(TConexao& conexao, const QString& cclasstrib);

// The rows with a CCLASSTRIB, ordered by it, with the columns above.
std::unique_ptr<TConsulta> ListarClassificacoes(TConexao& conexao);
// Writes the changed columns of one row (by its CCLASSTRIB) in a transaction
// of its own and marks the row as corrected. Raises on a database error
// (nothing written), on a column that is not one of the table's, or when no
// row has that CCLASSTRIB.
void GravarClassificacao(TConexao& conexao, const QString& cclasstrib, const QVariantMap& alteracoes);
