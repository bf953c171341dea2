#include "catalog/AjusteEstoque.h"

#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QRegularExpression>

namespace {
const QString kEstoque = QStringLiteral("Estoque");
const QString kFalta = QStringLiteral("Falta preencher");
const QString kAtencao = QStringLiteral("Atenção");
// Within this the counted balance equals the balance.
const Decimal kTolerancia(1, 4);

Decimal Absoluto(const Decimal& v) { return v < Decimal() ? -v : v; }

bool FlagDaEmpresa(TDados& d, const QString& coluna) {
    // The column name comes from this file only.
    TConsulta q(d.Conexao, QStringLiteral("select %1 from EMPRESA where CODIGO = :E").arg(coluna));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}
}

bool ProdutoComGrade(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("select GRADE from PRODUTO where CODIGO = :P"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

TGradeAjuste GradeDoAjuste(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DESCRICAO, COALESCE(QTD, 0) from PRODUTO_GRADE "
                                          "where FK_PRODUTO = :P order by CODIGO"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    TGradeAjuste linhas;
    for (; !q.Eof(); q.Proximo()) {
        const Decimal qtd = q.Campo(2).ComoDecimal();
        linhas.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), qtd, qtd});
    }
    return linhas;
}

const std::vector<TMotivoAjuste>& MotivosDeAjuste() {
    static const std::vector<TMotivoAjuste> motivos = {
        {QStringLiteral("Perda / quebra de produção"), QStringLiteral("PERDAS PRODUCAO"), false, true},
        {QStringLiteral("Produto vencido ou estragado"), QStringLiteral("PERDAS VALIDADE"), false, true},
        {QStringLiteral("Avaria / quebra no manuseio"), QStringLiteral("PERDAS AVARIA"), false, true},
        {QStringLiteral("Furto / extravio"), QStringLiteral("PERDAS FURTO"), false, true},
        {QStringLiteral("Consumo interno / uso na loja"), QStringLiteral("CONSUMO INTERNO"), false, true},
        {QStringLiteral("Amostra / degustação / brinde"), QStringLiteral("AMOSTRA BRINDE"), false, true},
        {QStringLiteral("Saída para outra loja / filial"), QStringLiteral("TRANSFERENCIA SAIDA"), false, true},
        {QStringLiteral("Produção própria / fabricação"), QStringLiteral("PRODUCAO PROPRIA"), true, false},
        {QStringLiteral("Sobra ou bonificação do fornecedor"), QStringLiteral("BONIFICACAO FORNECEDOR"), true, false},
        {QStringLiteral("Devolução de cliente sem documento"), QStringLiteral("DEVOLUCAO SEM DOCUMENTO"), true, false},
        {QStringLiteral("Entrada de outra loja / filial"), QStringLiteral("TRANSFERENCIA ENTRADA"), true, false},
        {QStringLiteral("Implantação de saldo inicial"), QStringLiteral("IMPLANTACAO SALDO"), true, false},
        {QStringLiteral("Contagem / inventário"), QStringLiteral("AJUSTE INVENTARIO"), true, true},
        {QStringLiteral("Erro de digitação ou lançamento"), QStringLiteral("AJUSTE ERRO LANCAMENTO"), true, true},
    };
    return motivos;
}

const TMotivoAjuste* MotivoDaLegenda(const QString& legenda) {
    for (const TMotivoAjuste& m : MotivosDeAjuste())
        if (m.Legenda.compare(legenda.trimmed(), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

QString QuantidadeDoAjuste(const Decimal& v) {
    QString t = v.ComEscala(3).ParaTexto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal TAjusteEstoque::SaldoAtual(int produto) {
    TConsulta q(d.Conexao, m_eixo == TEixoAjuste::Real
                               ? QStringLiteral("select QTD_ATUAL from PRODUTO where CODIGO = :P")
                               : QStringLiteral("select QTD_FISCAL from PRODUTO where CODIGO = :P"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? Decimal() : q.Campo(0).ComoDecimal();
}

// The save's checks, in the screen's order. `seguir` false with no refusal:
// nothing to do (counted balance already right, or the operator said no).
TRecusaAjuste TAjusteEstoque::Conferir(TEntradaAjuste& e, bool& seguir) {
    seguir = false;
    if (e.Produto <= 0) return {kFalta, QStringLiteral("Informe o produto!"), QStringLiteral("PRODUTO")};
    const TMotivoAjuste* motivo = MotivoDaLegenda(e.Motivo);
    if (!motivo) return {kFalta, QStringLiteral("Informe o motivo do ajuste!"), QStringLiteral("MOTIVO")};
    if (e.SaldoContado) {
        if (!(motivo->Entrada && motivo->Saida))
            return {kFalta,
                    QStringLiteral("No modo SALDO CONTADO o sistema decide entrada ou saída pela diferença. Escolha um "
                                   "motivo que sirva para as duas, como \"Contagem / inventário\"."),
                    QStringLiteral("MOTIVO")};
        if (m_eixo == TEixoAjuste::Real && ProdutoComGrade(d, e.Produto))
            return {kFalta,
                    QStringLiteral("Produto com grade: informe ENTRADA ou SAÍDA, pois o saldo é controlado por variação."),
                    QStringLiteral("QTD")};
        const Decimal atual = SaldoAtual(e.Produto);
        const Decimal contado = e.Quantidade;
        const Decimal diferenca = contado - atual;
        if (Absoluto(diferenca) < kTolerancia) {
            Avisar(kAtencao, QStringLiteral("O saldo já está em %1. Não há o que ajustar.").arg(QuantidadeDoAjuste(atual)));
            return {};
        }
        const bool entrada = diferenca > Decimal();
        const QString texto = QStringLiteral("Saldo atual no sistema: ") + QuantidadeDoAjuste(atual) +
                              QStringLiteral("\nSaldo contado .........: ") + QuantidadeDoAjuste(contado) +
                              QStringLiteral("\n\nSerá lançada uma ") +
                              (entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA")) + QStringLiteral(" de ") +
                              QuantidadeDoAjuste(Absoluto(diferenca)) + QStringLiteral(" para o estoque ficar em ") +
                              QuantidadeDoAjuste(contado) + QStringLiteral(".\n\nConfirma?");
        if (!Confirmar(QStringLiteral("Confirmação"), texto)) return {};
        e.ES = entrada ? QStringLiteral("E") : QStringLiteral("S");
        e.Quantidade = Absoluto(diferenca);
    }
    if (e.ES != QLatin1String("E") && e.ES != QLatin1String("S"))
        return {kFalta, QStringLiteral("Informe tipo de movimentação!"), QStringLiteral("E_S")};
    const bool entrada = e.ES == QLatin1String("E");
    if (entrada && !motivo->Entrada)
        return {kAtencao, QStringLiteral("O motivo \"%1\" só vale para SAÍDA.").arg(motivo->Legenda), QStringLiteral("MOTIVO")};
    if (!entrada && !motivo->Saida)
        return {kAtencao, QStringLiteral("O motivo \"%1\" só vale para ENTRADA.").arg(motivo->Legenda), QStringLiteral("MOTIVO")};
    if (!entrada && e.Quantidade > SaldoAtual(e.Produto)) {
        if (m_eixo == TEixoAjuste::Real)
            return {kAtencao, QStringLiteral("Quantidade de saída não pode ser maior que estoque atual!"), QStringLiteral("QTD")};
        return {kAtencao,
                QStringLiteral("Quantidade de saída não pode ser maior que o estoque FISCAL atual deste produto, que é de ") +
                    QuantidadeDoAjuste(SaldoAtual(e.Produto)) + QStringLiteral("."),
                QStringLiteral("QTD")};
    }
    seguir = true;
    return {};
}

// With the company refusing negative stock, the variants of a product with
// grid must add up to the balance the product will have after the movement.
void TAjusteEstoque::ConferirTotalDaGrade(const TEntradaAjuste& e) {
    if (m_eixo != TEixoAjuste::Real || !ProdutoComGrade(d, e.Produto)) return;
    if (!FlagDaEmpresa(d, QStringLiteral("BLOQUEAR_ESTOQUE_NEGATIVO"))) return;
    Decimal total;
    for (const TLinhaGradeAjuste& l : GradeDoAjuste(d, e.Produto)) {
        Decimal qtd = l.Qtd;
        for (const TLinhaGradeAjuste& digitada : e.Grade)
            if (digitada.Codigo == l.Codigo) qtd = digitada.QtdNova;
        total += qtd;
    }
    const Decimal atual = SaldoAtual(e.Produto);
    const Decimal depois = e.ES == QLatin1String("E") ? atual + e.Quantidade : atual - e.Quantidade;
    if (!(total == depois)) throw Excecao(QStringLiteral("Quantidade em Grade é Diferente de Estoque Atual!!"));
}

// The quantities typed in the grid panel. Each variant moves by what the user
// changed, so a sale of that variant at a till meanwhile still counts.
void TAjusteEstoque::GravarGrade(const TEntradaAjuste& e, TTransacao& tr) {
    if (m_eixo != TEixoAjuste::Real) return;
    for (const TLinhaGradeAjuste& l : e.Grade) {
        if (l.QtdNova == l.Qtd) continue;
        TConsulta q(d.Conexao, QStringLiteral("update PRODUTO_GRADE set QTD = COALESCE(QTD, 0) + :Q "
                                              "where CODIGO = :G and FK_PRODUTO = :P"),
                    &tr);
        q.Param(QStringLiteral("Q")).ComoDecimal(l.QtdNova - l.Qtd);
        q.Param(QStringLiteral("G")).ComoInteiro(l.Codigo);
        q.Param(QStringLiteral("P")).ComoInteiro(e.Produto);
        q.Executar();
    }
}

TRecusaAjuste TAjusteEstoque::Gravar(TEntradaAjuste& e, bool* gravou) {
    if (gravou) *gravou = false;
    bool seguir = false;
    const TRecusaAjuste recusa = Conferir(e, seguir);
    if (!seguir) return recusa;
    ConferirTotalDaGrade(e);
    const TMotivoAjuste* motivo = MotivoDaLegenda(e.Motivo);
    const bool real = m_eixo == TEixoAjuste::Real;
    const QString tipo = real ? QStringLiteral("R") : QStringLiteral("F");
    const int codigoLido = e.Codigo;
    try {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TDMEstoque estoque(d, tr);
            Decimal anterior;
            if (e.Codigo > 0) {
                TConsulta q(d.Conexao, QStringLiteral("select QTD_A, QTD_F from ACERTA_ESTOQUE where CODIGO = :C"), &tr);
                q.Param(QStringLiteral("C")).ComoInteiro(e.Codigo);
                q.Abrir();
                if (!q.Vazia() && !q.Campo(real ? 0 : 1).EhNulo()) anterior = q.Campo(real ? 0 : 1).ComoDecimal();
            }
            GravarGrade(e, tr);
            if (!real) estoque.IniciarSaldoFiscal(e.Produto);
            estoque.AtualizaEstoque(e.Produto, e.Quantidade, anterior, e.ES, tipo, true);
            const bool novo = e.Codigo <= 0;
            if (novo)
                e.Codigo = d.Numerador(QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {},
                                       &tr);
            TConsulta g(d.Conexao,
                        novo ? QStringLiteral("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, "
                                              "TRANSACAO, MOTIVO) values (:C, :P, :DATA, :ES, :QF, :QA, :TR, :MOT)")
                             : QStringLiteral("update ACERTA_ESTOQUE set FKPRODUTO = :P, DATA = :DATA, E_S = :ES, QTD_F = "
                                              ":QF, QTD_A = :QA, TRANSACAO = :TR, MOTIVO = :MOT where CODIGO = :C"),
                        &tr);
            g.Param(QStringLiteral("C")).ComoInteiro(e.Codigo);
            g.Param(QStringLiteral("P")).ComoInteiro(e.Produto);
            g.Param(QStringLiteral("DATA")).ComoData(Relogio::Agora().date());
            g.Param(QStringLiteral("ES")).ComoTexto(e.ES);
            g.Param(QStringLiteral("QF")).ComoDecimal(real ? Decimal() : e.Quantidade);
            g.Param(QStringLiteral("QA")).ComoDecimal(real ? e.Quantidade : Decimal());
            g.Param(QStringLiteral("TR")).ComoTexto(motivo->Transacao.left(40));
            g.Param(QStringLiteral("MOT")).ComoTexto(motivo->Legenda);
            g.Executar();
        });
    } catch (...) {
        e.Codigo = codigoLido;  // a new entry rolled back keeps no number
        throw;
    }
    if (gravou) *gravou = true;
    LogInfo(kEstoque, QStringLiteral("ajuste gravado"),
            QStringLiteral("eixo=%1 produto=%2 tipo=%3 qtd=%4 motivo=%5")
                .arg(real ? QStringLiteral("REAL") : QStringLiteral("FISCAL"))
                .arg(e.Produto)
                .arg(e.ES, QuantidadeDoAjuste(e.Quantidade), motivo->Legenda));
    return {};
}

void TAjusteEstoque::Excluir(int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("select FKPRODUTO, E_S, QTD_A, QTD_F from ACERTA_ESTOQUE where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return;
    const bool real = m_eixo == TEixoAjuste::Real;
    const TCampo qtd = q.Campo(real ? 2 : 3);
    const QString volta = q.Campo(1).ComoTexto().trimmed() == QLatin1String("E") ? QStringLiteral("S") : QStringLiteral("E");
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TDMEstoque estoque(d, tr);
        estoque.AtualizaEstoque(q.Campo(0).ComoInteiro(), qtd.EhNulo() ? Decimal() : qtd.ComoDecimal(), Decimal(), volta,
                                real ? QStringLiteral("R") : QStringLiteral("F"), true);
        TConsulta apaga(d.Conexao, QStringLiteral("delete from ACERTA_ESTOQUE where CODIGO = :C"), &tr);
        apaga.Param(QStringLiteral("C")).ComoInteiro(codigo);
        apaga.Executar();
    });
}

std::optional<TProdutoDoAjuste> ProdutoParaAjuste(TDados& d, TEixoAjuste eixo, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QString saldo = eixo == TEixoAjuste::Real ? QStringLiteral("QTD_ATUAL") : QStringLiteral("QTD_FISCAL");
    const QString campos = QStringLiteral("select first 1 CODIGO, DESCRICAO, coalesce(%1, 0), GRADE from PRODUTO ").arg(saldo);
    bool numero = false;
    const int codigo = t.toInt(&numero);
    const QStringList buscas = {
        numero ? campos + QStringLiteral("where CODIGO = :T") : QString(),
        campos + QStringLiteral("where cast(CODIGO as varchar(20)) starting with :T or CODBARRA starting with :T "
                                "order by DESCRICAO"),
        campos + QStringLiteral("where REFERENCIA = :T"),
    };
    for (const QString& sql : buscas) {
        if (sql.isEmpty()) continue;
        TConsulta q(d.Conexao, sql);
        if (sql.endsWith(QLatin1String("CODIGO = :T"))) q.Param(QStringLiteral("T")).ComoInteiro(codigo);
        else q.Param(QStringLiteral("T")).ComoTexto(t);
        q.Abrir();
        if (q.Vazia()) continue;
        return TProdutoDoAjuste{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoDecimal(),
                                q.Campo(3).ComoTexto().trimmed() == QLatin1String("S")};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- the list

std::unique_ptr<TConsulta> ConsultaDosAjustes(TDados& d, TEixoAjuste eixo, const TFiltroAjustes& f, bool sobDemanda) {
    const QString qtd = eixo == TEixoAjuste::Real ? QStringLiteral("A.QTD_A") : QStringLiteral("A.QTD_F");
    QString onde = QStringLiteral("A.DATA between :DE and :ATE and %1 > 0").arg(qtd);
    const QString busca = f.Busca.trimmed();
    QVariant valor;
    if (!busca.isEmpty()) {
        switch (f.Coluna) {
        case TColunaAjuste::Codigo: {
            bool ok = false;
            const qint64 codigo = busca.toLongLong(&ok);
            if (ok && !busca.contains(QRegularExpression(QStringLiteral("\\D")))) {
                onde += QStringLiteral(" and A.FKPRODUTO = :BUSCA");
                valor = codigo;
            } else {
                onde += QStringLiteral(" and 1 = 0");
            }
            break;
        }
        case TColunaAjuste::Produto:
            onde += QStringLiteral(" and UPPER(P.DESCRICAO) like :BUSCA");
            valor = (FlagDaEmpresa(d, QStringLiteral("PESQUISA_POR_PARTE")) ? QStringLiteral("%") : QString()) +
                    busca.toUpper() + QStringLiteral("%");
            break;
        case TColunaAjuste::Quantidade:
            if (busca.contains(QLatin1Char('.'))) break;  // "," is the decimal separator
            if (const std::optional<Decimal> n = Decimal::Ler(busca)) {
                onde += QStringLiteral(" and %1 >= :BUSCA").arg(qtd);
                valor = QVariant::fromValue(*n);
            }
            break;
        case TColunaAjuste::Motivo:
            onde += QStringLiteral(" and A.MOTIVO containing :BUSCA");
            valor = busca;
            break;
        case TColunaAjuste::Data:
            break;
        }
    }
    static const char* const ordens[] = {"A.DATA", "A.FKPRODUTO", "P.DESCRICAO", nullptr, "A.MOTIVO"};
    const int i = static_cast<int>(f.Coluna);
    const QString ordem = ordens[i] ? QLatin1String(ordens[i]) : qtd;
    auto q = std::make_unique<TConsulta>(
        // An exit shows with its minus sign beside the entries; order and search go by the quantity itself.
        d.Conexao, QStringLiteral("select A.CODIGO, A.DATA, A.FKPRODUTO, P.DESCRICAO, iif(A.E_S = 'S', -%1, %1) as QTD, A.MOTIVO, A.E_S, "
                                  "A.QTD_A, A.QTD_F from ACERTA_ESTOQUE A left join PRODUTO P on P.CODIGO = A.FKPRODUTO "
                                  "where %2 order by %3 %4, A.CODIGO %4")
                       .arg(qtd, onde, ordem, f.Decrescente ? QStringLiteral("desc") : QStringLiteral("asc")));
    q->Param(QStringLiteral("DE")).ComoData(f.De);
    q->Param(QStringLiteral("ATE")).ComoData(f.Ate);
    if (valor.isValid()) q->Param(QStringLiteral("BUSCA")) = valor;
    q->SobDemanda = sobDemanda;
    q->Abrir();
    return q;
}

QString ParametroDoRelatorioDeAjustes(const TFiltroAjustes& f) {
    QString t = QStringLiteral("PERÍODO DE %1 ATÉ %2")
                    .arg(f.De.toString(QStringLiteral("dd/MM/yyyy")), f.Ate.toString(QStringLiteral("dd/MM/yyyy")));
    if (!f.Busca.trimmed().isEmpty()) t += QStringLiteral(" | FILTRO:") + f.Busca.trimmed();
    return t;
}
