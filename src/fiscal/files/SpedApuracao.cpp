#include "fiscal/files/SpedApuracao.h"

#include "fiscal/rules/RegrasFiscais.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

#include <QString>

TE110Saldos TSpedApuracao::CalcularE110(const TE110Totais& t)
{
    TE110Saldos s;
    s.VlTotDebitos = t.Debitos;
    s.VlAjDebitos = t.AjusteDocDeb;
    s.VlTotAjDebitos = t.AjusteOutrosDeb;
    s.VlEstornosCred = t.EstornoCred;
    s.VlTotCreditos = t.Creditos;
    s.VlAjCreditos = t.AjusteDocCred;
    s.VlTotAjCreditos = t.AjusteOutrosCred;
    s.VlEstornosDeb = t.EstornoDeb;
    s.VlSldCredorAnt = t.SaldoCredorAnt;
    s.VlTotDed = t.TotDeducoes;
    s.DebEsp = t.DebitoEspecial;
    const Decimal saldo = (s.VlTotDebitos + s.VlAjDebitos + s.VlTotAjDebitos + s.VlEstornosCred)
                          - (s.VlTotCreditos + s.VlAjCreditos + s.VlTotAjCreditos + s.VlEstornosDeb + s.VlSldCredorAnt);
    const Decimal zero(0, 4);
    if (saldo > zero) {
        s.VlSldApurado = saldo;
        const Decimal recolher = saldo - s.VlTotDed;
        s.VlIcmsRecolher = recolher < zero ? zero : recolher;
        s.VlSldCredorTransportar = zero;
    } else {
        s.VlSldApurado = zero;
        s.VlIcmsRecolher = zero;
        s.VlSldCredorTransportar = -saldo;
    }
    return s;
}

void TSpedApuracao::SomarAjusteE111(TE110Totais& t, const QString& codAjApur, const Decimal& valor)
{
    const QString codigo = codAjApur.trimmed();
    switch (codigo.size() > 3 ? codigo.at(3).toLatin1() : '\0') {
    case '0': t.AjusteOutrosDeb += valor; break;
    case '1': t.EstornoCred += valor; break;
    case '2': t.AjusteOutrosCred += valor; break;
    case '3': t.EstornoDeb += valor; break;
    case '4': t.TotDeducoes += valor; break;
    case '5': t.DebitoEspecial += valor; break;
    default: break;
    }
}

void TSpedApuracao::SomarC190(TE110Totais& t, const QString& cfopBruto, const Decimal& vlIcms)
{
    const QString cfop = cfopBruto.trimmed();
    if (cfop.isEmpty())
        return;
    const QChar d = cfop.at(0);
    if (cfop == QLatin1String("5605"))
        t.Creditos += vlIcms;
    else if (d == QLatin1Char('5') || d == QLatin1Char('6') || d == QLatin1Char('7'))
        t.Debitos += vlIcms;
    else if (cfop != QLatin1String("1605") && (d == QLatin1Char('1') || d == QLatin1Char('2') || d == QLatin1Char('3')))
        t.Creditos += vlIcms;
}

TE110Totais TSpedApuracao::ObterTotaisICMS(TDados& dados, int spedId)
{
    TE110Totais t;
    TConsulta c(dados.Conexao, QStringLiteral(
        "SELECT C190.CFOP, SUM(C190.VL_ICMS) FROM SPED_C190 C190 JOIN SPED_C100 C100 ON C100.CODIGO = C190.FK_C100 "
        "WHERE C100.FK_SPED = :S AND COALESCE(C100.COD_SIT, '') NOT IN ('02', '03', '04', '05') GROUP BY C190.CFOP"));
    c.Param(QStringLiteral("S")).ComoInteiro(spedId);
    c.Abrir();
    for (; !c.Eof(); c.Proximo())
        SomarC190(t, c.Campo(0).ComoTexto(), c.Campo(1).ComoDecimal());
    TConsulta a(dados.Conexao, QStringLiteral(
        "SELECT COD_AJ_APUR, SUM(VL_AJ) FROM SPED_AJUSTES WHERE FK_SPED = :S AND REG = 'E111' GROUP BY COD_AJ_APUR"));
    a.Param(QStringLiteral("S")).ComoInteiro(spedId);
    a.Abrir();
    for (; !a.Eof(); a.Proximo())
        SomarAjusteE111(t, a.Campo(0).ComoTexto(), a.Campo(1).ComoDecimal());
    return t;
}

QString TSpedApuracao::UfDoMunicipio(qint64 codMun)
{
    static const QStringList ufs{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                 "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    const QString texto = QString::number(codMun);
    if (codMun <= 0 || texto.size() < 2)
        return {};
    const int prefixo = texto.left(2).toInt();
    for (const QString& uf : ufs)
        if (CodigoIBGEDaUF(uf) == prefixo)
            return uf;
    return {};
}

QList<TE210Totais> TSpedApuracao::ObterTotaisIcmsST_PorUF(TDados& dados, int spedId, const QString& ufEmpresa)
{
    const QString empresa = ufEmpresa.trimmed().toUpper();
    QList<TE210Totais> lista;
    auto entrada = [&](const QString& uf) -> TE210Totais& {
        for (TE210Totais& t : lista)
            if (t.Uf == uf)
                return t;
        lista.append({uf, Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)});
        return lista.last();
    };
    if (!empresa.isEmpty())
        entrada(empresa);
    TConsulta c(dados.Conexao, QStringLiteral(
        "SELECT C100.IND_OPER, TRIM(C190.CFOP), C190.VL_BC_ICMS_ST, C190.VL_ICMS_ST, P.COD_MUN FROM SPED_C190 C190 "
        "JOIN SPED_C100 C100 ON C100.CODIGO = C190.FK_C100 LEFT JOIN SPED_PARTICIPANTES P ON P.FK_SPED = C100.FK_SPED "
        "AND P.COD_PART = C100.FK_PARTICIPANTES WHERE C100.FK_SPED = :S AND COALESCE(C100.COD_SIT, '') NOT IN "
        "('02', '03', '04', '05') AND C190.VL_ICMS_ST > 0 ORDER BY C190.CODIGO"));
    c.Param(QStringLiteral("S")).ComoInteiro(spedId);
    c.Abrir();
    for (; !c.Eof(); c.Proximo()) {
        const QString cfop = c.Campo(1).ComoTexto();
        const bool interestadual = cfop.startsWith(QLatin1Char('2')) || cfop.startsWith(QLatin1Char('6'));
        const QString uf = interestadual ? UfDoMunicipio(c.Campo(4).EhNulo() ? 0 : c.Campo(4).ComoInt64()) : empresa;
        if (uf.isEmpty())
            continue;
        TE210Totais& t = entrada(uf);
        if (c.Campo(0).ComoTexto().trimmed() == QLatin1String("0"))
            t.VlOutCredST += c.Campo(3).ComoDecimal();
        else
            t.VlRetencaoST += c.Campo(3).ComoDecimal();
        t.VlBcIcmsSt += c.Campo(2).ComoDecimal();
    }
    return lista;
}
