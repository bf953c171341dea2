/*
 * Puts finished lines into a QSaveFile, derives the closing type-90 lines from the tallies kept on
 * the way, and can read a file back to check it. Escrever hands the text to Gravar and counts it
 * by type; Concluir passes those counts to Registros90, writes the result and commits. Conferir
 * rebuilds the counts from the file and calls the same Registros90, so writer and checker share
 * one rule for the totals. Concluir must come last, since the totals cover only what was written
 * before it.
 */
#include "platform/fiscal/sintegra/EscritorSintegra.h"

#include "platform/fiscal/ErroArquivoFiscal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Types summed in the first type-90 line, in the layout's order.
const char* const kTiposDo90[] = {"50", "53", "54", "61", "74", "75"};

// A plain left(2) would count 61R under 61. The key has to equal what Tipo() gives the writer, or
// the checker's counts would differ from the written ones.
QString TipoDaLinha(const QString& linha)
{
    return linha.startsWith(QLatin1String("61R")) ? QStringLiteral("61R") : linha.left(2);
}
}

TEscritorSintegra::TEscritorSintegra(const QString& caminho) : caminho_(caminho)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    arquivo_ = std::make_unique<QSaveFile>(caminho);
    if (!arquivo_->open(QIODevice::WriteOnly))
        throw TErroArquivoFiscal(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                     .arg(caminho, arquivo_->errorString()));
}

TEscritorSintegra::~TEscritorSintegra()
{
    // This also covers a failed commit, because concluido_ is set only after commit succeeds.
    if (arquivo_ && !concluido_)
        arquivo_->cancelWriting();
}

void TEscritorSintegra::Gravar(const QString& texto)
{
    // Latin-1 gives one byte per character, so the column widths hold in bytes: a 126-character
    // line takes 128 with its CR LF.
    QByteArray bytes = texto.toLatin1();
    bytes += "\r\n";
    if (arquivo_->write(bytes) != bytes.size())
        throw TErroArquivoFiscal(QStringLiteral("Falha ao gravar o arquivo %1: %2")
                                     .arg(caminho_, arquivo_->errorString()));
    ++total_;
}

void TEscritorSintegra::Escrever(const TLinhaSintegra& linha)
{
    // Texto() throws on a line of the wrong width before anything is written or counted.
    Gravar(linha.Texto());
    ++porTipo_[linha.Tipo()];
}

// With 5 lines of type 50, 3 of 61, 2 of 61R and linhasAntes 12, the first line carries
// "5000000005" and "6100000005", and the last carries "9900000014" and ends in 2, the number of
// type-90 lines.
QStringList TEscritorSintegra::Registros90(const QString& cnpj, const QString& ie,
                                           const QHash<QString, qint64>& porTipo, qint64 linhasAntes)
{
    QString pares;
    for (const char* t : kTiposDo90) {
        const QString tipo = QString::fromLatin1(t);
        qint64 n = porTipo.value(tipo, 0);
        if (tipo == QLatin1String("61") && n > 0)
            n += porTipo.value(QStringLiteral("61R"), 0);
        if (n > 0)
            pares += tipo + QString::number(n).rightJustified(8, QLatin1Char('0'));
    }
    auto cabeca = [&] {
        TLinhaSintegra l(QStringLiteral("90"));
        l.Digitos(cnpj, 14, QStringLiteral("CNPJ"));
        const QString ieTexto = ie.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("ISENTO")
                                    : QString(ie).remove(QRegularExpression(QStringLiteral("\\D")));
        l.X(ieTexto, 14);
        return l;
    };
    // The total includes the type-90 lines themselves, so their number must be settled before it
    // is computed.
    const int quantos90 = pares.isEmpty() ? 1 : 2;
    QStringList linhas;
    if (!pares.isEmpty()) {
        TLinhaSintegra l = cabeca();
        // The head takes 30 columns (2 + 14 + 14), which leaves 95 for the pairs and one for the
        // count. Six pairs of 10 characters need 60, so X cuts none of them.
        l.X(pares, 125 - 30).X(QStringLiteral("2"), 1);
        linhas << l.Texto();
    }
    const qint64 total = linhasAntes + quantos90;
    TLinhaSintegra ultima = cabeca();
    ultima.X(QStringLiteral("99") + QString::number(total).rightJustified(8, QLatin1Char('0')), 125 - 30)
        .X(QString::number(quantos90), 1);
    linhas << ultima.Texto();
    return linhas;
}

void TEscritorSintegra::Concluir(const QString& cnpj, const QString& ie)
{
    if (concluido_)
        return;
    // Registros90 runs once, before the first pass, so the increments made inside the loop do not
    // alter the totals being written.
    for (const QString& l : Registros90(cnpj, ie, porTipo_, total_)) {
        Gravar(l);
        ++porTipo_[QStringLiteral("90")];
    }
    if (!arquivo_->commit())
        throw TErroArquivoFiscal(QStringLiteral("Falha ao concluir o arquivo %1: %2")
                                     .arg(caminho_, arquivo_->errorString()));
    concluido_ = true;
}

namespace ConferenciaSintegra {
QStringList Conferir(const QString& caminho, int limite)
{
    QFile f(caminho);
    // A file that cannot be opened is returned as a fault, not as an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString())};
    QStringList faltas;
    auto falta = [&](const QString& t) {
        if (faltas.size() < limite)
            faltas << t;
    };
    QHash<QString, qint64> porTipo;
    QStringList linhas90;
    qint64 n = 0, antesDo90 = 0;
    QString cnpj, ie;
    while (!f.atEnd()) {
        QByteArray bruto = f.readLine();
        ++n;
        if (!bruto.endsWith("\r\n"))
            falta(QStringLiteral("Linha %1: sem o fim CR LF").arg(n));
        // The line end goes before the width is measured, so a missing CR is reported once and not
        // again as a wrong width.
        while (bruto.endsWith('\n') || bruto.endsWith('\r'))
            bruto.chop(1);
        const QString linha = QString::fromLatin1(bruto);
        if (linha.size() != TLinhaSintegra::Largura)
            falta(QStringLiteral("Linha %1: %2 caracteres; o leiaute pede %3").arg(n).arg(linha.size()).arg(TLinhaSintegra::Largura));
        for (QChar c : linha)
            if (c.unicode() < 32 || c.unicode() > 126) {
                falta(QStringLiteral("Linha %1: caractere fora do ASCII").arg(n));
                break;
            }
        const QString tipo = TipoDaLinha(linha);
        if (tipo == QLatin1String("90")) {
            linhas90 << linha;
            cnpj = linha.mid(2, 14);
            ie = linha.mid(16, 14).trimmed();
            continue;
        }
        // The stray line is still counted below, so it also raises the total expected of the
        // type-90 lines.
        if (!linhas90.isEmpty())
            falta(QStringLiteral("Linha %1: registro %2 depois do registro 90").arg(n).arg(tipo));
        ++porTipo[tipo];
        ++antesDo90;
    }
    if (porTipo.value(QStringLiteral("10")) != 1 || porTipo.value(QStringLiteral("11")) != 1)
        falta(QStringLiteral("O arquivo deve ter um registro 10 e um registro 11."));
    if (linhas90.isEmpty()) {
        falta(QStringLiteral("O arquivo não termina com o registro 90."));
        return faltas;
    }
    const QStringList esperadas = TEscritorSintegra::Registros90(cnpj, ie, porTipo, antesDo90);
    // Whole lines are compared, so a missing pairs line or different padding is a fault as much as
    // a wrong number.
    if (esperadas != linhas90)
        falta(QStringLiteral("Os totais do registro 90 não conferem com as linhas do arquivo (esperado \"%1\").")
                  .arg(esperadas.join(QStringLiteral("\" \""))));
    return faltas;
}
}
