#include "fiscal/files/RegrasSped.h"

namespace RegrasSped {
QString NormalizarCstIcms(const QString& bruto, bool simples)
{
    QString c = bruto.trimmed();
    if (c.isEmpty())
        return simples ? QStringLiteral("900") : QStringLiteral("90");
    if (simples) {
        if (c.size() > 3)
            c = c.right(3);
        return c.rightJustified(3, QLatin1Char('0'));
    }
    if (c.size() == 3)
        c = c.startsWith(QLatin1Char('0')) ? c.right(2) : QStringLiteral("90");
    return c.rightJustified(2, QLatin1Char('0'));
}

qint64 CodigoParticipante(TPapelParticipante papel, qint64 pessoa)
{
    return QStringLiteral("%1%2").arg(int(papel)).arg(pessoa).toLongLong();
}

bool EhModeloC100(const QString& modelo)
{
    static const QStringList modelos{"01", "1B", "04", "09", "21", "22", "55", "65", "99"};
    return modelos.contains(modelo.trimmed());
}

QString CstPisDeEntrada(const QString& cstPis)
{
    const QString c = cstPis.trimmed();
    if (c >= QLatin1String("01") && c <= QLatin1String("06") && c.size() == 2)
        return QStringLiteral("50");
    if (c == QLatin1String("07"))
        return QStringLiteral("71");
    if (c == QLatin1String("08"))
        return QStringLiteral("74");
    if (c == QLatin1String("09"))
        return QStringLiteral("72");
    if (c == QLatin1String("49"))
        return QStringLiteral("99");
    return c;
}

QString CstPisDeSaidaNFe(const QString& cstPis)
{
    const QString c = cstPis.trimmed();
    if (c == QLatin1String("01") || c == QLatin1String("02"))
        return QStringLiteral("01");
    return c;
}

QString CodVerEfdIcms(const QDate& inicio)
{
    if (!inicio.isValid())
        return {};
    const int ano = inicio.year();
    if (ano < 2008 || ano > 2026)
        return {};
    int versao;
    if (ano <= 2011)
        versao = ano - 2007;                                    // 2008 → 001
    else if (ano == 2012)
        versao = inicio < QDate(2012, 7, 1) ? 5 : 6;
    else
        versao = ano - 2006;                                    // 2013 → 007, 2026 → 020
    return QString::number(versao).rightJustified(3, QLatin1Char('0'));
}

QString CodVerEfdIcmsPadrao()
{
    return QStringLiteral("020");
}

QString Digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString NomeArquivoSpedFiscal(const QString& cnpj, const QDate& inicio)
{
    return QStringLiteral("%1_SPF_%2%3.txt").arg(Digitos(cnpj)).arg(inicio.month()).arg(inicio.year(), 4, 10, QLatin1Char('0'));
}

QString NomeArquivoSpedContribuicoes(const QString& cnpj, const QDate& inicio)
{
    return QStringLiteral("%1_SPC_%2%3.txt").arg(Digitos(cnpj)).arg(inicio.month()).arg(inicio.year(), 4, 10, QLatin1Char('0'));
}

QString CodVerEfdContribuicoes(const QDate& inicio)
{
    if (inicio >= QDate(2020, 7, 1))
        return QStringLiteral("006");
    if (inicio >= QDate(2019, 7, 1))
        return QStringLiteral("005");
    if (inicio >= QDate(2018, 7, 1))
        return QStringLiteral("004");
    if (inicio >= QDate(2012, 7, 1))
        return QStringLiteral("003");
    return QStringLiteral("002");
}

QString NomeArquivoSintegra(const QDate& inicio)
{
    return inicio.toString(QStringLiteral("MMyyyy")) + QStringLiteral(".txt");
}
}
