#include "services/os/ReceberOSFormas.h"

#include "registers/CreditoCliente.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

QList<TFormaRecebimentoOS> FormasDeRecebimentoOS(TDados& d) {
    TConsulta q = Ler(d, QStringLiteral("select CODIGO, DESCRICAO, coalesce(TIPO, '') TIPO, coalesce(USA_CREDITO_CLIENTE, 'N') "
                                        "CRED, coalesce(USA_TEF, 'N') UT, coalesce(USA_SUPERTEF, 'N') UST, "
                                        "coalesce(TIPO_FINANCIAMENTOTEF, 0) TFIN, coalesce(PARCELAS, 1) TPARC from "
                                        "FORMA_PAGAMENTO where coalesce(ATIVO, 'S') = 'S' and coalesce(USAVD, 'S') <> 'N' order "
                                        "by DESCRICAO"));
    QList<TFormaRecebimentoOS> r;
    auto sim = [&](int c) { return q.Campo(c).ComoTexto().trimmed() == QLatin1String("S"); };
    for (; !q.Eof(); q.Proximo()) {
        TFormaRecebimentoOS f;
        f.Codigo = q.Campo(0).ComoInteiro();
        f.Descricao = q.Campo(1).ComoTexto().trimmed();
        f.Tipo = q.Campo(2).ComoTexto().trimmed().toUpper();
        f.UsaCredito = sim(3);
        f.UsaTef = sim(4);
        f.UsaSTef = sim(5);
        f.TefFinanciamento = q.Campo(6).ComoInteiro();
        f.TefParcelas = std::max(1, q.Campo(7).ComoInteiro());
        r.append(f);
    }
    return r;
}

TResumoReceberOS LerResumoReceberOS(TDados& d, int os) {
    TResumoReceberOS r;
    TConsulta q = Ler(d, QStringLiteral("select coalesce(TOTAL_GERAL, 0) V, coalesce(FK_CLIENTE, 0) CLI from OS_MASTER where "
                                        "CODIGO = :OS"),
                      {{"OS", os}});
    if (!q.Vazia()) {
        r.Total = R2(q.Campo(0).ComoDecimal());
        r.Cliente = q.Campo(1).ComoInteiro();
    }
    r.Recebido = TOSController::TotalRecebidoOS(d, os);
    r.Parcelado = TOSController::TotalParceladoOS(d, os);
    r.Pendente = TOSController::SaldoPendenteOS(d, os);
    return r;
}

Decimal ValorDigitadoOS(const QString& texto) {
    QString t = texto.trimmed();
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    for (const QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')) return Decimal(0, 2);
    const std::optional<Decimal> v = Decimal::Ler(t);
    if (!v || *v < Decimal() || *v > Decimal(99999999999LL, 2)) return Decimal(0, 2);
    return R2(*v);
}

bool TTotaisReceberOS::TemExcesso() const { return Excesso > kMeioCentavo; }
bool TTotaisReceberOS::TrocoCoberto() const { return Excesso <= Dinheiro + kMeioCentavo; }

TTotaisReceberOS TotaisReceberOS(const QList<TFormaRecebimentoOS>& formas, const std::vector<Decimal>& valores,
                                 const Decimal& pendente) {
    TTotaisReceberOS t{Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)};
    for (qsizetype i = 0; i < formas.size() && i < qsizetype(valores.size()); ++i) {
        t.Informado += valores[i];
        if (formas[i].Dinheiro()) t.Dinheiro += valores[i];
        if (formas[i].UsaCredito) t.Credito += valores[i];
    }
    t.Excesso = R2(t.Informado - pendente);
    return t;
}

std::vector<Decimal> ValoresAGravarOS(const QList<TFormaRecebimentoOS>& formas, const std::vector<Decimal>& valores,
                                      const Decimal& pendente) {
    const TTotaisReceberOS t = TotaisReceberOS(formas, valores, pendente);
    Decimal troco = t.Excesso > Decimal() ? t.Excesso : Decimal(0, 2);
    std::vector<Decimal> r(valores.size(), Decimal(0, 2));
    for (size_t i = 0; i < valores.size() && i < size_t(formas.size()); ++i) {
        Decimal v = valores[i];
        if (v <= Decimal()) continue;
        if (formas[qsizetype(i)].Dinheiro() && troco > Decimal()) {
            if (troco >= v) {
                troco -= v;
                continue;
            }
            v = R2(v - troco);
            troco = Decimal(0, 2);
        }
        r[i] = v;
    }
    return r;
}

bool ConferirCaixaAbertoOS(TDados& d) {
    TConsulta q = Ler(d, QStringLiteral("select CODIGO, LOTE from CONTAS where ID_USUARIO = :U and SITUACAO = 'A'"),
                      {{"U", d.idUsuario}});
    if (q.Vazia()) return false;
    d.idCaixa = q.Campo(0).ComoInteiro();
    d.Lote = q.Campo(1).ComoInteiro();
    return true;
}

int ClientePadraoOS(TDados& d) {
    return InteiroDe(Valor(d, QStringLiteral("select coalesce(CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS where EMPRESA = :E"),
                           {{"E", d.idEmpresa}}, 0));
}

Decimal SaldoCreditoDoClienteOS(TDados& d, int cliente) { return SaldoDoCreditoCliente(d, cliente); }
