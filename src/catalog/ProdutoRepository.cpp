/*
 * Looks up duplicate products and carries a product's deletion from the confirmed request to the
 * text the user reads. The deletion has two layers: the inner one works in its own transaction and
 * reports a situation code with row counts, or throws; the outer one turns that result or the
 * exception into a flag, a notice or an error text, and logs it. A foreign-key refusal reaches the
 * outer layer as the same exception type whether the database raised it or the check here did, and
 * the table name inside its message selects the reason shown.
 */
#include "catalog/ProdutoRepository.h"

#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

namespace {
const QString kProdutos = QStringLiteral("Produtos");
const QString kEventoExcluir = QStringLiteral("excluir produto");

// The column name is spliced into the SQL because a parameter cannot stand for an identifier,
// while the value and the code are bound. With no transaction given, the query receives a null
// one.
void ConflitoPorCampo(TConexao& conexao, const QString& coluna, const QString& valor, const QString& codigoProprio,
                      TProdutoConflito& conflito, TTransacao* transacao = nullptr) {
    // Cleared first, so a reused struct does not keep an earlier conflict when the query finds
    // nothing.
    conflito = {};
    TConsulta q(conexao,
                QStringLiteral("select codigo, descricao from produto where %1 = :valor and codigo <> :cod").arg(coluna),
                transacao);
    q.Param(QStringLiteral("valor")).ComoTexto(valor);
    bool ok = false;
    const qint64 proprio = codigoProprio.trimmed().toLongLong(&ok);
    // A code that is not a number, such as the blank one of an unsaved product, becomes -1, so the
    // exclusion still has a number to compare with. " 42 " gives 42 and leaves product 42 out of
    // the search.
    q.Param(QStringLiteral("cod")).ComoInteiro(ok ? proprio : -1);
    q.Abrir();
    if (q.Vazia()) return;
    conflito.Existe = true;
    conflito.Codigo = q.Campo(0).ComoTexto().trimmed();
    conflito.Descricao = q.Campo(1).ComoTexto();
}

// Documents that hold products without a foreign key in the schema: the
// deletion looks at them itself, so a product on a note or a purchase is never
// taken from under it.
struct TReferencia {
    const char* tabela;
    const char* coluna;
};
constexpr TReferencia kSemChave[] = {
    {"NFCE_DETALHE", "ID_PRODUTO"},       {"NFE_DETALHE", "ID_PRODUTO"}, {"COMPRA_ITENS", "FK_PRODUTO"},
    {"DEVOLUCAO_COMPRA_D", "ID_PRODUTO"}, {"OS_DETALHE", "FK_PRODUTO"}, {"PEDIDO_DETALHE", "FK_PRODUTO"},
};

// Firebird lists its tables in RDB$RELATIONS and stores unquoted names in upper case, so the names
// looked up here must be upper case too.
bool TabelaExiste(TConexao& conexao, TTransacao& tr, const QString& tabela) {
    TConsulta q(conexao, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :T"), &tr);
    q.Param(QStringLiteral("T")).ComoTexto(tabela);
    q.Abrir();
    return !q.Vazia();
}

void RecusarSeReferenciado(TConexao& conexao, TTransacao& tr, int codigo) {
    for (const TReferencia& r : kSemChave) {
        const QString tabela = QString::fromLatin1(r.tabela);
        // A database without one of these tables is accepted. Selecting from a missing table would
        // fail and stop the whole deletion.
        if (!TabelaExiste(conexao, tr, tabela)) continue;
        TConsulta q(conexao,
                    QStringLiteral("select first 1 1 from %1 where %2 = :CODIGO").arg(tabela, QLatin1String(r.coluna)),
                    &tr);
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
        q.Abrir();
        if (q.Vazia()) continue;
        // The message keeps the words on table "X" because TabelaDaViolacao searches for them, and
        // the code makes ViolouChaveEstrangeira answer true. A product on NFE_DETALHE thus ends as
        // "ele está em NF-e".
        throw EBancoDeDados(QStringLiteral("violation of FOREIGN KEY constraint on table \"%1\"").arg(tabela),
                            {CodigoFb::ForeignKey});
    }
}

// The statement must name its parameter :CODIGO. The number of rows removed goes back to the
// caller for the log.
int Apagar(TConexao& conexao, TTransacao& tr, const QString& sql, int codigo) {
    TConsulta q(conexao, sql, &tr);
    q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
    q.Executar();
    return q.RegistrosAfetados();
}

bool ViolouChaveEstrangeira(const EBancoDeDados& e) { return e.TemCodigo(CodigoFb::ForeignKey); }
}  // namespace

void ConflitoCodBarra(TConexao& conexao, const QString& codBarra, const QString& codigoProprio,
                      TProdutoConflito& conflito, TTransacao* transacao) {
    ConflitoPorCampo(conexao, QStringLiteral("codbarra"), codBarra, codigoProprio, conflito, transacao);
}

void ConflitoDescricao(TConexao& conexao, const QString& descricao, const QString& codigoProprio,
                       TProdutoConflito& conflito) {
    ConflitoPorCampo(conexao, QStringLiteral("descricao"), descricao, codigoProprio, conflito);
}

void ApagarProduto(TConexao& conexao, int codigo, const QString& descricao, TResultadoExclusao& resultado) {
    resultado = {};
    TOpcoesTransacao opcoes;
    opcoes.esperarTrava = false;  // a row held elsewhere is reported, never waited for
    TTransacao tr(conexao, opcoes);
    tr.Iniciar();
    try {
        // The code and the description are tested in the same statement that deletes, so no rename
        // can slip in between a check and the deletion. Without coalesce a null description would
        // compare as unknown and that product could never match.
        TConsulta del(conexao,
                      QStringLiteral("delete from PRODUTO where CODIGO = :CODIGO and coalesce(DESCRICAO, '') = :DESCRICAO"),
                      &tr);
        del.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
        del.Param(QStringLiteral("DESCRICAO")).ComoTexto(descricao);
        del.Executar();
        // No row deleted has two possible causes, and a second look by code alone tells them
        // apart: no such product gives 1, a product with another description gives 2. The commit
        // below then has no deletion to keep.
        if (del.RegistrosAfetados() == 0) {
            TConsulta q(conexao, QStringLiteral("select 1 from PRODUTO where CODIGO = :CODIGO"), &tr);
            q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigo);
            q.Abrir();
            resultado.Situacao = q.Vazia() ? 1 : 2;
        } else {
            // Runs after the product's own delete but in the same transaction, so throwing here
            // takes that delete back as well.
            RecusarSeReferenciado(conexao, tr, codigo);
            resultado.HistoricoPrecos =
                Apagar(conexao, tr, QStringLiteral("delete from PROD_ULTIMOS_PRECOS where FKPRODUTO = :CODIGO"), codigo);
            resultado.AjustesEstoque =
                Apagar(conexao, tr, QStringLiteral("delete from ACERTA_ESTOQUE where FKPRODUTO = :CODIGO"), codigo);
        }
        tr.Commit();
    } catch (...) {
        // The counts may already be filled when a later delete or the commit fails. They describe
        // rows that are being restored, so they return to zero.
        resultado = {};
        DesfazerEmSilencio(tr);
        throw;
    }
}

// The name is what stands between the mark and the next quote. In on table "NFE_DETALHE" the mark
// is 10 characters long, so reading starts 10 after its position and stops before the closing
// quote.
QString TabelaDaViolacao(const QString& mensagem) {
    const QString marca = QStringLiteral("on table \"");
    const int ini = mensagem.indexOf(marca);
    if (ini < 0) return {};
    const int de = ini + marca.size();
    const int ate = mensagem.indexOf(QLatin1Char('"'), de);
    // Covers both a missing closing quote, where the search gives -1, and an empty name, where the
    // two positions are equal.
    if (ate <= de) return {};
    return mensagem.mid(de, ate - de);
}

// Names are matched exactly, case included. The list is wider than kSemChave because it also words
// refusals that come from the database's own keys, such as VENDAS_DETALHE.
QString MotivoDaRecusa(const QString& tabela) {
    static const QList<QPair<QString, QString>> kMotivos = {
        {QStringLiteral("VENDAS_DETALHE"), QStringLiteral("ele tem venda registrada")},
        {QStringLiteral("VENDAS_COMPOSICAO"), QStringLiteral("ele foi vendido como parte de um kit")},
        {QStringLiteral("NFCE_DETALHE"), QStringLiteral("ele está em NFC-e")},
        {QStringLiteral("NFE_DETALHE"), QStringLiteral("ele está em NF-e")},
        {QStringLiteral("COMPRA_ITENS"), QStringLiteral("ele tem compra registrada")},
        {QStringLiteral("DEVOLUCAO_COMPRA_D"), QStringLiteral("ele tem devolução de compra registrada")},
        {QStringLiteral("OS_DETALHE"), QStringLiteral("ele está em ordem de serviço")},
        {QStringLiteral("PEDIDO_DETALHE"), QStringLiteral("ele está em pedido")},
        {QStringLiteral("EMBALAGEM"), QStringLiteral("ele tem embalagem cadastrada (botão Embalagem do cadastro)")},
        {QStringLiteral("TABELA_PRECO_PROD_DETALHE"),
         QStringLiteral("ele tem preço em tabela de preço (aba Tab. Preço do cadastro)")},
        {QStringLiteral("TOP_PRODUTO"), QStringLiteral("ele tem tributação por tipo de operação (TOP)")},
    };
    for (const auto& m : kMotivos)
        if (m.first == tabela) return m.second;
    // Reached for a table outside the list and for the empty name of a message that could not be
    // read, so the notice still ends in a full sentence.
    return QStringLiteral("ele tem movimentação ou cadastro ligado a ele");
}

// Each path sets one outcome: Apagado, Aviso or Erro. Database and application exceptions end here
// as text; an exception of another type than the two caught leaves the function.
TDesfechoExclusao ExcluirProdutoDoCadastro(TConexao& conexao, int codigo, const QString& descricao) {
    TDesfechoExclusao d;
    const QString cod = QString::number(codigo);
    // Logged before the attempt, so the request leaves a trace whatever its outcome.
    LogPasso(kProdutos, kEventoExcluir, cod + QStringLiteral(" | ") + descricao);
    try {
        TResultadoExclusao r;
        ApagarProduto(conexao, codigo, descricao, r);
        switch (r.Situacao) {
        case 0:
            d.Apagado = true;
            LogInfo(kProdutos, QStringLiteral("produto excluido"),
                    QStringLiteral("%1 | historico de preco %2 | ajustes de estoque %3")
                        .arg(codigo)
                        .arg(r.HistoricoPrecos)
                        .arg(r.AjustesEstoque));
            break;
        case 1:
            d.Aviso = QStringLiteral("O produto %1 já tinha sido excluído em outro terminal.").arg(cod);
            LogAviso(kProdutos, kEventoExcluir, QStringLiteral("%1 ja nao existia: nada foi apagado").arg(codigo));
            break;
        default:
            d.Aviso = QStringLiteral("O produto %1 foi alterado em outro terminal depois que a lista abriu.\r\n"
                                     "Nada foi apagado: confira na lista e tente de novo.")
                          .arg(cod);
            LogAviso(kProdutos, kEventoExcluir,
                     QStringLiteral("%1 mudou depois que a lista abriu: nada foi apagado").arg(codigo));
            break;
        }
    } catch (const EBancoDeDados& e) {
        // Tested first because this refusal is lasting and needs the table's reason, while a lock
        // conflict only asks the user to try again.
        if (ViolouChaveEstrangeira(e)) {
            const QString tabela = TabelaDaViolacao(e.Mensagem());
            d.Aviso = QStringLiteral("O produto %1 não pode ser excluído: %2.\r\n"
                                     "Nada foi apagado. Para tirá-lo da lista de produtos ativos, "
                                     "desmarque Ativo no cadastro dele.")
                          .arg(cod, MotivoDaRecusa(tabela));
            LogAviso(kProdutos, kEventoExcluir,
                     QStringLiteral("%1 recusado pelo banco (%2): nada foi apagado").arg(cod, tabela));
        } else if (e.Tipo() == TTipoErroBanco::ConflitoDeTrava) {
            // Follows from the transaction that does not wait: a row held by another terminal
            // fails at once and arrives here.
            d.Aviso = QStringLiteral("Outro terminal está usando o produto %1 neste momento.\r\n"
                                     "Nada foi apagado: tente de novo em instantes.")
                          .arg(cod);
            LogAviso(kProdutos, kEventoExcluir,
                     QStringLiteral("%1 em uso em outro terminal: nada foi apagado | %2").arg(cod, e.Mensagem()));
        } else {
            d.Erro = e.Mensagem();
            LogErro(kProdutos, kEventoExcluir, cod + QStringLiteral(" | ") + d.Erro);
        }
    } catch (const Excecao& e) {
        d.Erro = e.Mensagem();
        LogErro(kProdutos, kEventoExcluir, cod + QStringLiteral(" | ") + d.Erro);
    }
    return d;
}
