/*
 * Saves, deletes and lists promotions, and keeps the promotion columns of PRODUTO in step with
 * them. A save checks the data, then writes the promotion, the grid's links and the products'
 * columns through one transaction, in that order, because the links need the promotion's code and
 * the price update reads the links. A deletion collects the linked products before removing the
 * links, then releases them. Releasing a product means copying the terms of another promotion that
 * still holds it, or clearing its promotion columns.
 */
#include "catalog/Promocoes.h"

#include "catalog/GravacaoNaTransacao.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QSet>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kPromocoes = QStringLiteral("Promocoes");
const Decimal kCem = Decimal::DeInteiro(100);

// The terms a released product takes over from another promotion. Missing wholesale values arrive
// here as zero, since the query applies coalesce to them.
struct TOutra {
    QDate Inicio, Fim;
    Decimal Percentual, PercentualAtacado;
    int QtdAtacado = 0;
};

// Serves the statements whose affected-row count does not matter; where the count decides
// something, the query is built by hand. The callback must bind the statement's parameters, as it
// runs just before execution.
void Executar(TDados& d, TTransacao& tr, const QString& sql, const std::function<void(TConsulta&)>& parametros) {
    TConsulta q(d.Conexao, sql, &tr);
    parametros(q);
    q.Executar();
}

// A promotion without a positive code gets one from Numerador, which receives the same
// transaction. The code is returned because the links and the price update that follow need it.
int GravarCabecalho(TDados& d, TTransacao& tr, const TPromocao& p) {
    const int codigo = p.Codigo > 0 ? p.Codigo
                                    : d.Numerador(QStringLiteral("PROMOCOES"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
    Executar(d, tr,
             QStringLiteral("update or insert into PROMOCOES (CODIGO, ID_EMPRESA, DESCRICAO, STATUS, PERCENTUAL_DESCONTO, "
                            "DATA_INICIO, DATA_FIM, PERCENTUAL_DESCONTO_ATACADO, QTD_ATACADO) values (:C, :E, :D, :S, :P, :I, :F, "
                            ":PA, :QA) matching (CODIGO)"),
             [&](TConsulta& q) {
                 q.Param(QStringLiteral("C")).ComoInteiro(codigo);
                 // The promotion keeps the company it was read with; one without a company takes
                 // the current one.
                 q.Param(QStringLiteral("E")).ComoInteiro(p.IdEmpresa > 0 ? p.IdEmpresa : d.idEmpresa);
                 // Trimming comes before the cut to 250, so spaces at the edges use none of the
                 // room.
                 q.Param(QStringLiteral("D")).ComoTexto(p.Descricao.trimmed().left(250));
                 q.Param(QStringLiteral("S")) = QVariant(p.Status);
                 q.Param(QStringLiteral("P")).ComoDecimal(p.Percentual);
                 q.Param(QStringLiteral("I")).ComoData(p.Inicio);
                 q.Param(QStringLiteral("F")).ComoData(p.Fim);
                 // An absent discount is stored as null and not as zero, so LerPromocao can give
                 // it back as absent. The quantity follows the same rule.
                 if (p.PercentualAtacado) q.Param(QStringLiteral("PA")).ComoDecimal(*p.PercentualAtacado);
                 else q.Param(QStringLiteral("PA")).Nulo();
                 if (p.QtdAtacado) q.Param(QStringLiteral("QA")).ComoInteiro(*p.QtdAtacado); else q.Param(QStringLiteral("QA")).Nulo();
             });
    return codigo;
}

// The grid's marks become links; the unmarked products that had one leave.
std::vector<int> GravarVinculos(TDados& d, TTransacao& tr, int promocao, const std::map<int, bool>& marcas) {
    // Collects just the products whose link was really removed. With marks 10 on, 11 off and 12
    // off, and only 11 linked before, the result is 11. Linked products missing from the map,
    // because the grid did not show them, keep their links.
    std::vector<int> sairam;
    for (const auto& [produto, marcado] : marcas) {
        if (marcado) {
            // Matching on promotion and product makes a repeated mark rewrite the existing link
            // instead of adding a second one.
            Executar(d, tr,
                     QStringLiteral("update or insert into PROMOCAO_PRODUTOS (ID_PROMOCAO, ID_PRODUTO, ID_EMPRESA) values (:P, :X, "
                                    ":E) matching (ID_PROMOCAO, ID_PRODUTO)"),
                     [&](TConsulta& q) {
                         q.Param(QStringLiteral("P")).ComoInteiro(promocao);
                         q.Param(QStringLiteral("X")).ComoInteiro(produto);
                         q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
                     });
            continue;
        }
        TConsulta q(d.Conexao, QStringLiteral("delete from PROMOCAO_PRODUTOS where ID_PROMOCAO = :P and ID_PRODUTO = :X and "
                                              "ID_EMPRESA = :E"),
                    &tr);
        q.Param(QStringLiteral("P")).ComoInteiro(promocao);
        q.Param(QStringLiteral("X")).ComoInteiro(produto);
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Executar();
        // An unmarked product that was never linked affects no row. Reporting it would make the
        // caller rewrite the promotion columns of a product this promotion never touched.
        if (q.RegistrosAfetados() > 0) sairam.push_back(produto);
    }
    return sairam;
}

// Reads through the caller's transaction, so links written a moment earlier in the same save are
// included.
std::vector<int> Vinculados(TDados& d, TTransacao& tr, int promocao) {
    TConsulta q(d.Conexao, QStringLiteral("select ID_PRODUTO from PROMOCAO_PRODUTOS where ID_PROMOCAO = :P"), &tr);
    q.Param(QStringLiteral("P")).ComoInteiro(promocao);
    q.Abrir();
    std::vector<int> r;
    for (; !q.Eof(); q.Proximo()) r.push_back(q.Campo(0).ComoInteiro());
    return r;
}

// Returns how many products the promotion reaches: rows updated when it is active, linked products
// when it is not.
int Aplicar(TDados& d, TTransacao& tr, const TPromocao& p) {
    if (p.Codigo <= 0) throw Excecao(QStringLiteral("Codigo invalido"));
    // An inactive promotion keeps its links but must not set prices, so its products are released
    // as if they had left. Activating it again finds the links in place.
    if (!p.Status) {
        const std::vector<int> produtos = Vinculados(d, tr, p.Codigo);
        SairDaPromocao(d, tr, produtos, p.Codigo);
        return int(produtos.size());
    }
    // Prices start from PR_VENDA and not from an earlier promotion price, so saving twice does not
    // discount twice: 50.00 at 10 percent gives 45.00 each time. A product's own wholesale
    // quantity is kept; the promotion's fills in only where it is null or zero.
    TConsulta q(d.Conexao,
                QStringLiteral("update PRODUTO set INICIO_PROMOCAO = :I, FIM_PROMOCAO = :F, "
                               "PRECO_PROMO_VAREJO = cast(PR_VENDA * (1 - cast(:P as numeric(15,2)) / 100) as numeric(18,2)), "
                               "PRECO_PROMO_ATACADO = cast(PR_VENDA * (1 - cast(:PA as numeric(15,2)) / 100) as numeric(18,2)), "
                               "QTD_ATACADO = iif(coalesce(QTD_ATACADO, 0) = 0, :QA, QTD_ATACADO) "
                               "where CODIGO in (select ID_PRODUTO from PROMOCAO_PRODUTOS where ID_PROMOCAO = :C)"),
                &tr);
    q.Param(QStringLiteral("I")).ComoData(p.Inicio);
    q.Param(QStringLiteral("F")).ComoData(p.Fim);
    q.Param(QStringLiteral("P")).ComoDecimal(p.Percentual);
    // Without a wholesale discount zero is bound, so PRECO_PROMO_ATACADO equals PR_VENDA. A null
    // here would make the whole price null.
    q.Param(QStringLiteral("PA")).ComoDecimal(p.PercentualAtacado.value_or(Decimal()));
    if (p.QtdAtacado) q.Param(QStringLiteral("QA")).ComoInteiro(*p.QtdAtacado); else q.Param(QStringLiteral("QA")).Nulo();
    q.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
    q.Executar();
    return q.RegistrosAfetados();
}
}  // namespace

// Stops at the first rule broken and returns its message with the column it concerns; an empty
// refusal means accepted. It reads no database, so it can run before any transaction is opened.
TRecusaPromocao ConferirPromocao(const TPromocao& p) {
    if (p.Descricao.trimmed().isEmpty()) return {QString::fromUtf8("A descrição da promoção é obrigatória."), QStringLiteral("DESCRICAO")};
    // Zero is refused here although the wholesale discount may be zero. The upper end is included,
    // and 100 percent gives a retail price of zero.
    if (!(p.Percentual > Decimal()))
        return {QStringLiteral("O percentual de desconto deve ser maior que zero."), QStringLiteral("PERCENTUAL_DESCONTO")};
    if (p.Percentual > kCem) return {QString::fromUtf8("O percentual de desconto vai até 100%."), QStringLiteral("PERCENTUAL_DESCONTO")};
    // Missing dates get the same message as reversed ones. Equal dates pass, which makes a
    // promotion of one day.
    if (!p.Inicio.isValid() || !p.Fim.isValid() || p.Fim < p.Inicio)
        return {QString::fromUtf8("A data de início não pode ser maior que a data de fim."), QStringLiteral("DATA_INICIO")};
    // Outside 0 to 100 the wholesale price would come out negative or above the list price.
    if (p.PercentualAtacado && (*p.PercentualAtacado < Decimal() || *p.PercentualAtacado > kCem))
        return {QString::fromUtf8("O desconto do atacado vai de 0 a 100%."), QStringLiteral("PERCENTUAL_DESCONTO_ATACADO")};
    // Absent is accepted and differs from zero; the limits apply only to a quantity that was
    // given.
    if (p.QtdAtacado && (*p.QtdAtacado < 0 || *p.QtdAtacado > 999999))
        return {QString::fromUtf8("A quantidade do atacado vai de 0 a 999.999."), QStringLiteral("QTD_ATACADO")};
    return {};
}

// Only turns text into values; the ranges are left to ConferirPromocao. Both fields are emptied
// first, so a blank text removes an earlier value. A refusal can return with p already changed, so
// p should not be saved after one.
TRecusaPromocao LerAtacado(const QString& percentual, const QString& quantidade, TPromocao& p) {
    p.PercentualAtacado.reset();
    p.QtdAtacado.reset();
    if (!percentual.trimmed().isEmpty()) {
        p.PercentualAtacado = Decimal::Ler(percentual);
        // Blank text was ruled out above, so an empty optional at this point means the text could
        // not be read.
        if (!p.PercentualAtacado)
            return {QString::fromUtf8("O desconto do atacado deve ser um número."), QStringLiteral("PERCENTUAL_DESCONTO_ATACADO")};
    }
    if (!quantidade.trimmed().isEmpty()) {
        bool ok = false;
        p.QtdAtacado = quantidade.trimmed().toInt(&ok);
        // The whole text must be an integer: "12" passes, while "12.5" and "12 un" are refused.
        if (!ok) return {QString::fromUtf8("A quantidade do atacado deve ser um número inteiro."), QStringLiteral("QTD_ATACADO")};
    }
    return {};
}

// Rewrites only the products' columns; the links are the caller's concern. It relies on the
// promotion being left out by its code, so it also works while the links still exist, as when a
// promotion is made inactive.
int SairDaPromocao(TDados& d, TTransacao& tr, const std::vector<int>& produtos, int promocao) {
    if (produtos.empty()) return 0;
    // Candidates are active promotions ending today or later, including those whose start is still
    // ahead. One query fetches the candidates for all products, so the loop below needs no search
    // per product.
    TConsulta o(d.Conexao, QStringLiteral("select pp.ID_PRODUTO, p.DATA_INICIO, p.DATA_FIM, p.PERCENTUAL_DESCONTO, "
                                          "coalesce(p.PERCENTUAL_DESCONTO_ATACADO, 0), coalesce(p.QTD_ATACADO, 0) from PROMOCOES p "
                                          "join PROMOCAO_PRODUTOS pp on pp.ID_PROMOCAO = p.CODIGO where p.STATUS = true and "
                                          "p.DATA_FIM >= current_date and p.CODIGO <> :P order by p.CODIGO desc"),
                &tr);
    o.Param(QStringLiteral("P")).ComoInteiro(promocao);
    o.Abrir();
    // try_emplace keeps the first row seen for a product, and the rows come by descending code, so
    // the highest code wins. For a product in promotions 12 and 9, the terms of 12 stay and those
    // of 9 are ignored. Changing the order by would change the winner.
    std::map<int, TOutra> outras;
    for (; !o.Eof(); o.Proximo())
        outras.try_emplace(o.Campo(0).ComoInteiro(), TOutra{o.Campo(1).ComoData(), o.Campo(2).ComoData(), o.Campo(3).ComoDecimal(),
                                                            o.Campo(4).ComoDecimal(), o.Campo(5).ComoInteiro()});
    int limpos = 0, passaram = 0;
    for (int produto : produtos) {
        const auto it = outras.find(produto);
        if (it == outras.end()) {
            // With no other promotion to take over, the period and both prices go back to null, so
            // nothing of the old discount remains in those columns.
            Executar(d, tr,
                     QStringLiteral("update PRODUTO set INICIO_PROMOCAO = null, FIM_PROMOCAO = null, PRECO_PROMO_VAREJO = null, "
                                    "PRECO_PROMO_ATACADO = null where CODIGO = :C"),
                     [&](TConsulta& q) { q.Param(QStringLiteral("C")).ComoInteiro(produto); });
            ++limpos;
            continue;
        }
        const TOutra& x = it->second;
        // Uses the same price formula as Aplicar, for one product. The two must change together,
        // or a product handed over would get a different price from one whose promotion is saved
        // directly.
        Executar(d, tr,
                 QStringLiteral("update PRODUTO set INICIO_PROMOCAO = :I, FIM_PROMOCAO = :F, "
                                "PRECO_PROMO_VAREJO = cast(PR_VENDA * (1 - cast(:P as numeric(15,2)) / 100) as numeric(18,2)), "
                                "PRECO_PROMO_ATACADO = cast(PR_VENDA * (1 - cast(:PA as numeric(15,2)) / 100) as numeric(18,2)), "
                                "QTD_ATACADO = iif(coalesce(QTD_ATACADO, 0) = 0, :QA, QTD_ATACADO) where CODIGO = :C"),
                 [&](TConsulta& q) {
                     q.Param(QStringLiteral("I")).ComoData(x.Inicio);
                     q.Param(QStringLiteral("F")).ComoData(x.Fim);
                     q.Param(QStringLiteral("P")).ComoDecimal(x.Percentual);
                     q.Param(QStringLiteral("PA")).ComoDecimal(x.PercentualAtacado);
                     q.Param(QStringLiteral("QA")).ComoInteiro(x.QtdAtacado);
                     q.Param(QStringLiteral("C")).ComoInteiro(produto);
                 });
        ++passaram;
    }
    // The last two numbers add up to the number of products received, as each pass of the loop
    // raises one of them.
    LogInfo(kPromocoes, QStringLiteral("produtos fora da promocao"),
            QStringLiteral("promocao=%1 produtos=%2 sem promocao=%3 passaram a outra=%4")
                .arg(promocao)
                .arg(produtos.size())
                .arg(limpos)
                .arg(passaram));
    return int(produtos.size());
}

// The promotion is taken by value, so the code assigned during the write reaches the caller only
// through the result. The check runs here too, which covers callers that do not come through
// SalvarPromocao.
TResultadoPromocao GravarPromocao(TDados& d, TPromocao p, const TMarcasPromocao& marcas) {
    const TRecusaPromocao recusa = ConferirPromocao(p);
    if (!recusa.Vazia()) throw Excecao(recusa.Mensagem);
    TResultadoPromocao r;
    GravarNoEstoque(d.Conexao, kPromocoes, QStringLiteral("gravar promocao %1").arg(p.Codigo), [&](TTransacao& tr) {
        // Stored back at once, because the links need a real code and Aplicar throws on one that
        // is not positive.
        p.Codigo = GravarCabecalho(d, tr, p);
        // Without marks the links stay as they are, yet the prices are still applied to the
        // products already linked. Leaving products are released before Aplicar, whose update no
        // longer reaches them because their links are gone.
        if (marcas) SairDaPromocao(d, tr, GravarVinculos(d, tr, p.Codigo, *marcas), p.Codigo);
        r.Produtos = Aplicar(d, tr, p);
    });
    r.Codigo = p.Codigo;
    return r;
}

// Checks before writing so that a refusal appears as a notice; the same refusal thrown by
// GravarPromocao would appear as a failure.
bool SalvarPromocao(TDados& d, TPromocao& p, const TMarcasPromocao& marcas) {
    const TRecusaPromocao recusa = ConferirPromocao(p);
    if (!recusa.Vazia()) {
        Avisar(kAtencao, recusa.Mensagem);
        return false;
    }
    try {
        const TResultadoPromocao r = GravarPromocao(d, p, marcas);
        // The new code goes to the editor's promotion even when no product is linked and the
        // answer is false. The next attempt then updates that promotion instead of creating
        // another.
        p.Codigo = r.Codigo;
        if (r.Produtos == 0) {
            MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Nenhum produto vinculado a esta promoção."));
            return false;
        }
        Avisar(kAtencao, QString::fromUtf8("Promoção salva e %1 produtos atualizados.").arg(r.Produtos));
        Informar(QString::fromUtf8("Promoções"), QString::fromUtf8("Promoção salva com sucesso!"));
        return true;
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return false;
    }
}

// Released products are found through the links, so they must be read before the links are
// deleted.
void ExcluirPromocao(TDados& d, int codigo) {
    if (codigo <= 0) throw Excecao(QString::fromUtf8("Nenhuma promoção selecionada."));
    GravarNoEstoque(d.Conexao, kPromocoes, QStringLiteral("excluir promocao %1").arg(codigo), [&](TTransacao& tr) {
        const std::vector<int> produtos = Vinculados(d, tr, codigo);
        try {
            Executar(d, tr, QStringLiteral("delete from PROMOCAO_PRODUTOS where ID_PROMOCAO = :P"),
                     [&](TConsulta& q) { q.Param(QStringLiteral("P")).ComoInteiro(codigo); });
        } catch (const std::exception& e) {
            // Adds which step failed to the original message, since the same transaction also
            // deletes the promotion and updates products.
            throw Excecao(QString::fromUtf8("Erro ao excluir os itens da promoção!") + MensagemDaExcecao(e));
        }
        TConsulta q(d.Conexao, QStringLiteral("delete from PROMOCOES where CODIGO = :P"), &tr);
        q.Param(QStringLiteral("P")).ComoInteiro(codigo);
        q.Executar();
        // The code matched no promotion, so the deletion ends in an exception and not in silence.
        if (q.RegistrosAfetados() == 0) throw Excecao(QString::fromUtf8("Selecione uma promoção primeiro."));
        SairDaPromocao(d, tr, produtos, codigo);
    });
}

// A code that is not found gives a default promotion with Codigo 0, the value that also marks a
// new one, so the caller must look at the code to tell.
TPromocao LerPromocao(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, ID_EMPRESA, DESCRICAO, STATUS, PERCENTUAL_DESCONTO, DATA_INICIO, "
                                          "DATA_FIM, PERCENTUAL_DESCONTO_ATACADO, QTD_ATACADO from PROMOCOES where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    TPromocao p;
    if (q.Vazia()) return p;
    p.Codigo = q.Campo(0).ComoInteiro();
    p.IdEmpresa = q.Campo(1).ComoInteiro();
    p.Descricao = q.Campo(2).ComoTexto().trimmed();
    p.Status = q.Campo(3).Valor().toBool();
    p.Percentual = q.Campo(4).ComoDecimal();
    p.Inicio = q.Campo(5).ComoData();
    p.Fim = q.Campo(6).ComoData();
    // Null becomes an absent value and not zero, which keeps the difference when the promotion is
    // saved again.
    p.PercentualAtacado = q.Campo(7).EhNulo() ? std::nullopt : std::optional<Decimal>(q.Campo(7).ComoDecimal());
    p.QtdAtacado = q.Campo(8).EhNulo() ? std::nullopt : std::optional<int>(q.Campo(8).ComoInteiro());
    return p;
}

// The query is returned prepared with its filter but not opened; the caller owns it and opens it.
// In Firebird, containing ignores case and treats % as an ordinary character.
std::unique_ptr<TConsulta> ConsultaPromocoes(TDados& d, const QString& filtro) {
    const QString f = filtro.trimmed().left(250);
    auto q = std::make_unique<TConsulta>(
        d.Conexao, QStringLiteral("select CODIGO, DESCRICAO, DATA_INICIO, DATA_FIM, QTD_ATACADO, PERCENTUAL_DESCONTO_ATACADO, "
                                  "PERCENTUAL_DESCONTO from PROMOCOES") +
                       (f.isEmpty() ? QString() : QStringLiteral(" where DESCRICAO containing :F")) +
                       QStringLiteral(" order by DESCRICAO"));
    // Bound under the same condition that put :F into the text, since otherwise the statement has
    // no such parameter.
    if (!f.isEmpty()) q->Param(QStringLiteral("F")).ComoTexto(f);
    return q;
}

std::unique_ptr<TConsulta> ProdutosDaPromocao(TDados& d, int promocao, int grupo, int marca, const QString& texto) {
    // 0 is a promotion being created: nothing is linked to it yet.
    if (promocao < 0) throw Excecao(QString::fromUtf8("Nenhuma promoção selecionada."));
    const QString t = texto.trimmed();
    // An exists test yields one row per product, where a join could repeat or drop some. The
    // closing 1 = 1 lets each filter below be appended with "and", whichever of them are present.
    QString sql = QStringLiteral("select iif(exists(select 1 from PROMOCAO_PRODUTOS pp where pp.ID_PROMOCAO = :PR and "
                                 "pp.ID_PRODUTO = p.CODIGO and pp.ID_EMPRESA = :E), 'S', 'N') CHECKBOX, p.CODIGO, p.CODBARRA, "
                                 "p.DESCRICAO, p.UNIDADE, p.QTD_ATUAL, p.PR_VENDA, p.PRECO_PROMO_VAREJO, p.PRECO_PROMO_ATACADO "
                                 "from PRODUTO p where 1 = 1");
    if (grupo > 0) sql += QStringLiteral(" and p.GRUPO = :G");
    if (marca > 0) sql += QStringLiteral(" and p.FK_MARCA = :M");
    if (!t.isEmpty()) sql += QStringLiteral(" and p.DESCRICAO containing :T");
    auto q = std::make_unique<TConsulta>(d.Conexao, sql + QStringLiteral(" order by p.DESCRICAO"));
    q->Param(QStringLiteral("PR")).ComoInteiro(promocao);
    q->Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    // These conditions must mirror the ones that built the text. A group or brand of zero or less
    // means no filter, and its parameter does not exist.
    if (grupo > 0) q->Param(QStringLiteral("G")).ComoInteiro(grupo);
    if (marca > 0) q->Param(QStringLiteral("M")).ComoInteiro(marca);
    if (!t.isEmpty()) q->Param(QStringLiteral("T")).ComoTexto(t);
    return q;
}
