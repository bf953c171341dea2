#include "sales/devolucao/LinhasDevolucao.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/PassosDevolucao.h"

using namespace PassosDevolucao;

namespace LinhasDevolucao {
namespace {
struct TLinhaAberta {
    int devolucao = 0, origem = 0;
    Decimal qtdOrigem, preco;
};

// The line and its return, read inside the write; refused when either is
// missing or the return is not open.
TLinhaAberta LerAberta(TDados& d, const TTabelas& t, int linha, bool exigir) {
    TConsulta l(d.Conexao, QStringLiteral("select D.%1, coalesce(D.%2, 0), coalesce(D.%3, 0), coalesce(D.PRECO, 0), M.SITUACAO from "
                                          "%4 D join %5 M on M.CODIGO = D.%1 where D.CODIGO = :C")
                               .arg(QLatin1String(t.chave), QLatin1String(t.origem), QLatin1String(t.qtdOrigem),
                                    QLatin1String(t.linhas), QLatin1String(t.cabecalho)));
    l.Param(QStringLiteral("C")).ComoInteiro(linha);
    l.Abrir();
    if (l.Vazia()) {
        if (exigir) throw Excecao(QString::fromUtf8("Item da devolução não encontrado."));
        return {};
    }
    if (Txt(l.Campo(4)) != QLatin1String("A")) throw Excecao(QString::fromUtf8("Somente devolução ABERTA pode ser alterada."));
    return {Int(l.Campo(0)), Int(l.Campo(1)), Dec(l.Campo(2)), Dec(l.Campo(3))};
}

// The total and the origin's returned quantity follow the line.
void Seguir(TDados& d, const TTabelas& t, const TLinhaAberta& l) {
    AtualizarTotal(d, t, l.devolucao);
    if (l.origem > 0) t.recalcularOrigem(d, l.origem);
}
}  // namespace

void GravarQtd(TDados& d, const TTabelas& t, int linha, const Decimal& qtd, const QString& status) {
    d.GravarAtomico(QStringLiteral("linha %1 de %2").arg(linha).arg(QLatin1String(t.cabecalho)), [&] {
        const TLinhaAberta l = LerAberta(d, t, linha, true);
        if (qtd > l.qtdOrigem) throw Excecao(QString::fromUtf8(t.acimaDaOrigem));
        TConsulta u(d.Conexao, QStringLiteral("update %1 set %2 = :Q, TOTAL = :T%3 where CODIGO = :C")
                                   .arg(QLatin1String(t.linhas), QLatin1String(t.qtd),
                                        status.isEmpty() ? QString() : QStringLiteral(", STATUS_RETORNO = :S")));
        u.Param(QStringLiteral("Q")).ComoDecimal(qtd);
        const Decimal total = qtd * l.preco;
        u.Param(QStringLiteral("T")).ComoDecimal(t.casasDoTotal > 0 ? total.ComEscala(t.casasDoTotal) : total);
        if (!status.isEmpty()) u.Param(QStringLiteral("S")).ComoTexto(status);
        u.Param(QStringLiteral("C")).ComoInteiro(linha);
        u.Executar();
        Seguir(d, t, l);
    });
}

void Excluir(TDados& d, const TTabelas& t, int linha) {
    d.GravarAtomico(QStringLiteral("excluir a linha %1 de %2").arg(linha).arg(QLatin1String(t.cabecalho)), [&] {
        const TLinhaAberta l = LerAberta(d, t, linha, false);
        if (l.devolucao <= 0) return;
        TConsulta x(d.Conexao, QStringLiteral("delete from %1 where CODIGO = :C").arg(QLatin1String(t.linhas)));
        x.Param(QStringLiteral("C")).ComoInteiro(linha);
        x.Executar();
        Seguir(d, t, l);
    });
}

void AtualizarTotal(TDados& d, const TTabelas& t, int devolucao) {
    d.GravarAtomico(QStringLiteral("total de %1 %2").arg(QLatin1String(t.cabecalho)).arg(devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update %1 set TOTAL = (select coalesce(sum(TOTAL), 0) from %2 where %3 = :D) where "
                                              "CODIGO = :D2")
                                   .arg(QLatin1String(t.cabecalho), QLatin1String(t.linhas), QLatin1String(t.chave)));
        u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        u.Param(QStringLiteral("D2")).ComoInteiro(devolucao);
        u.Executar();
        if (t.depoisDoTotal) t.depoisDoTotal(d, devolucao);
    });
}
}  // namespace LinhasDevolucao
