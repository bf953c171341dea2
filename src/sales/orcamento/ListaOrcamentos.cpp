#include "sales/orcamento/ListaOrcamentos.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/orcamento/Orcamento.h"

#include <QLocale>

namespace ListaOrcamentos {
namespace {
const QString kAtencao = QStringLiteral("Atenção");
using ContagemDasListas::TCondicoes;
const std::array<const char*, 5> kCondicaoCard = {"1 = 1", "O.SITUACAO = 'A'", "O.SITUACAO = 'F'", "O.SITUACAO = 'C'",
                                      "O.SITUACAO = 'I'"};
const char* const kNomeCard[5] = {"TODOS", "ABERTO", "FECHADO", "CANCELADO", "IMPORTADO"};
const char* const kOrdem[8] = {"O.CODIGO", "O.SITUACAO", "O.DATA", "O.CLIENTE", "VD.NOME", "O.CIDADE", "O.UF", "O.TOTAL"};

const QString kOnde = QStringLiteral(" where O.FKEMPRESA = :EMPRESA and O.DATA between :DI and :DF");

// The counters read no column of the customer or the seller: they join the
// seller only when the search is on its name.
QString DeContagem(const TFiltro& f) {
    const bool vendedor = f.Coluna == 4 && !f.Texto.trimmed().isEmpty();
    return QStringLiteral(" from ORCAMENTO O") +
           (vendedor ? QStringLiteral(" left join VENDEDORES VD on VD.CODIGO = O.FKVENDEDOR") : QString()) + kOnde;
}

TCondicoes Condicoes(const TFiltro& f, bool comCard) {
    TCondicoes c;
    c.params[QStringLiteral("DI")] = f.Inicio;
    c.params[QStringLiteral("DF")] = f.Fim;
    const QString texto = f.Texto.trimmed().toUpper();
    const QString padrao = (f.PorParte ? QStringLiteral("%") : QString()) + texto + '%';
    if (!texto.isEmpty()) {
        switch (f.Coluna) {
        case 0:
            c.sql = QStringLiteral(" and cast(O.CODIGO as varchar(12)) starting with :BUSCA");
            c.params[QStringLiteral("BUSCA")] = texto;
            break;
        case 3: c.sql = QStringLiteral(" and O.CLIENTE like :BUSCA"); c.params[QStringLiteral("BUSCA")] = padrao; break;
        case 4: c.sql = QStringLiteral(" and VD.NOME like :BUSCA"); c.params[QStringLiteral("BUSCA")] = padrao; break;
        case 5: c.sql = QStringLiteral(" and O.CIDADE like :BUSCA"); c.params[QStringLiteral("BUSCA")] = padrao; break;
        case 6:
            c.sql = QStringLiteral(" and O.UF starting with :BUSCA");
            c.params[QStringLiteral("BUSCA")] = texto;
            break;
        case 7:
            if (const auto v = ContagemDasListas::ValorDigitado(texto)) {
                c.sql = QStringLiteral(" and O.TOTAL >= :BUSCA");
                c.params[QStringLiteral("BUSCA")] = QVariant::fromValue(*v);
            }
            break;
        default: break;
        }
    }
    if (comCard && f.Situacao > 0) c.sql += QStringLiteral(" and ") + QLatin1String(kCondicaoCard[qBound(0, f.Situacao, 4)]);
    return c;
}

// One state change, only from the state read: a till that took the quote, or
// another back office that changed it, wins and this one is refused.
TResultado Trocar(TDados& d, int orcamento, const QString& lida, const QString& nova, const QString& evento) {
    int linhas = 0;
    d.GravarAtomico(QStringLiteral("orcamento %1 para %2").arg(orcamento).arg(nova), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update ORCAMENTO set SITUACAO = :N where CODIGO = :O and SITUACAO = :L"));
        u.Param(QStringLiteral("N")).ComoTexto(nova);
        u.Param(QStringLiteral("O")).ComoInteiro(orcamento);
        u.Param(QStringLiteral("L")).ComoTexto(lida);
        u.Executar();
        linhas = u.RegistrosAfetados();
    });
    if (linhas == 0) {
        LogAviso(Orcamento::kArea, evento + QStringLiteral(" recusado"),
                 QStringLiteral("orcamento %1 nao esta mais em %2").arg(orcamento).arg(lida));
        return {false, kAtencao,
                QStringLiteral("O orçamento foi alterado em outra estação (ou importado num caixa). Atualize a lista.")};
    }
    LogInfo(Orcamento::kArea, evento, QStringLiteral("orcamento %1: %2 -> %3").arg(orcamento).arg(lida, nova));
    return {true, {}, {}};
}
}  // namespace

std::unique_ptr<TConsulta> AbrirLista(TDados& d, const TFiltro& f) {
    const TCondicoes c = Condicoes(f, true);
    const int col = qBound(0, f.Coluna, 7);
    QString sql = QStringLiteral("select O.CODIGO, O.SITUACAO, O.DATA, O.CLIENTE, VD.NOME VENDEDOR, O.CIDADE, O.UF, O.TOTAL, "
                                 "O.FK_CLIENTE, O.CELULAR, O.TELEFONE, P.EMAIL1, P.IE from ORCAMENTO O left join VENDEDORES VD on "
                                 "VD.CODIGO = O.FKVENDEDOR left join PESSOA P on P.CODIGO = O.FK_CLIENTE") +
                  kOnde + c.sql + QStringLiteral(" order by ") + QLatin1String(kOrdem[col]) +
                  (f.Descendente ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    if (col == 1 || col == 2) sql += QStringLiteral(", O.CODIGO asc");
    auto q = std::make_unique<TConsulta>(d.Conexao, sql);
    ContagemDasListas::Vincular(*q, f.Empresa, c);
    q->Abrir();
    return q;
}

TContadores Contar(TDados& d, const TFiltro& f) {
    return ContagemDasListas::Contar(d, kCondicaoCard, QStringLiteral("O.TOTAL"), DeContagem(f), f.Empresa, Condicoes(f, false),
                                     Orcamento::kArea, QStringLiteral("contadores da lista"));
}

QString TextoDaContagem(int card, int n) {
    const QString nome = QString::fromLatin1(kNomeCard[qBound(0, card, 4)]).toLower();
    if (n == 1) return QStringLiteral("1 orçamento em ") + nome;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n) + QStringLiteral(" orçamentos em ") + nome;
}

QString RecusaDaReabertura(const QString& s) {
    if (s == QLatin1String("C")) return Orcamento::kCancelado;
    // A till already sold it: reopened, another till could sell it again.
    if (s == QLatin1String("I")) return QStringLiteral("Orçamento já importado no caixa não pode ser Alterado!");
    return {};
}

QString RecusaDoCancelamento(const QString& s) {
    return s == QLatin1String("C") ? QStringLiteral("Orçamento já está CANCELADO!") : QString();
}

bool PedeSupervisor(TDados& d, const QString& s) { return s == QLatin1String("F") && !d.eSupervisor; }

TResultado Reabrir(TDados& d, int orcamento, const QString& lida) {
    const QString recusa = RecusaDaReabertura(lida);
    if (!recusa.isEmpty()) return {false, kAtencao, recusa};
    return Trocar(d, orcamento, lida, QStringLiteral("A"), QStringLiteral("orcamento reaberto"));
}

TResultado Cancelar(TDados& d, int orcamento, const QString& lida) {
    const QString recusa = RecusaDoCancelamento(lida);
    if (!recusa.isEmpty()) return {false, kAtencao, recusa};
    return Trocar(d, orcamento, lida, QStringLiteral("C"), QStringLiteral("orcamento cancelado"));
}
}  // namespace ListaOrcamentos
