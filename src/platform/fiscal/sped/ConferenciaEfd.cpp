/*
 * Checks an EFD file in one pass, holding only counters and the faults found. Conferir strips each
 * line end and gives the text to TConferencia::Linha, which splits it and passes it through the
 * field, block and block 9 checks. Totals that need the whole file wait in the shared counters
 * until Fim, which must run once, after the last line.
 */
#include "platform/fiscal/sped/ConferenciaEfd.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {
// The first six members are filled by position in Conferir, so their order is part of the
// contract. The declared totals start at -1, which no real count can equal, so an absent 9990 is
// reported as a mismatch.
struct TConferencia {
    TLayoutEfd layout;
    int limite;
    QStringList faltas;
    QHash<QString, qint64> contados;
    QHash<QString, qint64> declarados;   // 9900
    QString ordem;
    int proximoBloco = 0;
    QChar bloco;
    qint64 linhasDoBloco = 0;
    qint64 linha = 0;
    qint64 declarado9990 = -1, declarado9999 = -1;
    qint64 linhasDoBloco9 = 0;
    bool viu9999 = false;

    void Falta(const QString& texto)
    {
        if (faltas.size() < limite)
            faltas << texto;
    }
    void FaltaNaLinha(const QString& texto) { Falta(QStringLiteral("Linha %1: %2").arg(linha).arg(texto)); }

    void Campos(const QString& reg, const QStringList& campos)
    {
        // The register code counts as a field: "|C990|5|" has two. A result of 0 is taken to mean
        // the layout does not know the register.
        const int esperados = LayoutEfd::CamposDoRegistro(layout, reg);
        if (esperados == 0)
            FaltaNaLinha(QStringLiteral("registro %1 fora do leiaute").arg(reg));
        else if (esperados != campos.size())
            FaltaNaLinha(QStringLiteral("registro %1 com %2 campos; o leiaute pede %3")
                             .arg(reg).arg(campos.size()).arg(esperados));
        static const QRegularExpression ponto(QStringLiteral("^-?\\d+\\.\\d+$"));
        // Starts at 1 to skip the register code; the message adds 1 so that the code is field 1.
        for (int i = 1; i < campos.size(); ++i)
            if (ponto.match(campos.at(i)).hasMatch())
                FaltaNaLinha(QStringLiteral("campo %1 do registro %2 com ponto decimal (%3)")
                                 .arg(i + 1).arg(reg, campos.at(i)));
    }

    // Keeps the open block and its line count. 0000 comes before 0001, so it starts block 0 at 1
    // and 0001 does not reset it: 0000, 0001, 0005 and 0990 make 4. Another block starts from 0 at
    // its x001, so C001 and C990 alone make 2.
    void Blocos(const QString& reg, const QStringList& campos)
    {
        const QChar b = reg.at(0);
        if (reg == QLatin1String("0000")) {
            if (linha != 1)
                FaltaNaLinha(QStringLiteral("registro 0000 fora da primeira linha"));
            bloco = QLatin1Char('0');
            linhasDoBloco = 1;
            return;
        }
        if (reg.mid(1) == QLatin1String("001")) {
            // proximoBloco is the position in `ordem` of the block due next. If `ordem` were
            // "0CD9", D001 straight after block 0 has position 2 against 1, so block C is reported
            // missing and 9 becomes the next one due.
            const int pos = ordem.indexOf(b);
            if (pos < proximoBloco)
                FaltaNaLinha(QStringLiteral("bloco %1 fora da ordem do leiaute").arg(b));
            else if (pos > proximoBloco)
                FaltaNaLinha(QStringLiteral("falta o bloco %1 antes do bloco %2").arg(ordem.at(proximoBloco)).arg(b));
            proximoBloco = pos + 1;
            if (b != QLatin1Char('0'))
                linhasDoBloco = 0;
            bloco = b;
        } else if (b != bloco) {
            FaltaNaLinha(QStringLiteral("registro %1 fora do bloco aberto (%2)").arg(reg).arg(bloco));
        }
        ++linhasDoBloco;
        // 9990 is left out because 9999 still follows it and belongs to its count; Fim compares it
        // instead.
        if (reg.mid(1) == QLatin1String("990") && b != QLatin1Char('9')) {
            const qint64 declarado = campos.value(1).toLongLong();
            if (declarado != linhasDoBloco)
                FaltaNaLinha(QStringLiteral("%1 declara %2 linhas; o bloco tem %3").arg(reg).arg(declarado).arg(linhasDoBloco));
            // With no block open, a register that comes before the next x001 is reported as
            // outside its block.
            bloco = QChar();
        }
        if (b == QLatin1Char('9'))
            ++linhasDoBloco9;
    }

    void Bloco9(const QString& reg, const QStringList& campos)
    {
        // Repeated 9900 lines for one register add up, so 2 and 3 declare 5. value() yields an
        // empty text for a missing field, which reads as 0.
        if (reg == QLatin1String("9900"))
            declarados[campos.value(1)] += campos.value(2).toLongLong();
        else if (reg == QLatin1String("9990"))
            declarado9990 = campos.value(1).toLongLong();
        else if (reg == QLatin1String("9999")) {
            declarado9999 = campos.value(1).toLongLong();
            viu9999 = true;
        }
    }

    void Linha(const QString& texto)
    {
        // Counted before any early return, because 9999 is compared with every physical line,
        // malformed ones included.
        ++linha;
        if (viu9999) {
            FaltaNaLinha(QStringLiteral("linha depois do registro 9999"));
            return;
        }
        // Six characters is the shortest line possible, a bare "|0000|".
        if (texto.size() < 6 || !texto.startsWith(QLatin1Char('|')) || !texto.endsWith(QLatin1Char('|'))) {
            FaltaNaLinha(QStringLiteral("linha sem os delimitadores \"|\""));
            return;
        }
        const QStringList campos = texto.mid(1, texto.size() - 2).split(QLatin1Char('|'));
        const QString reg = campos.at(0);
        // Blocos reads the first character and the three after it, so only four-character codes
        // may go on.
        if (reg.size() != 4) {
            FaltaNaLinha(QStringLiteral("registro \"%1\" inválido").arg(reg));
            return;
        }
        ++contados[reg];
        Campos(reg, campos);
        Blocos(reg, campos);
        Bloco9(reg, campos);
    }

    void Fim()
    {
        if (!viu9999)
            Falta(QStringLiteral("O arquivo não termina com o registro 9999."));
        else if (declarado9999 != linha)
            Falta(QStringLiteral("9999 declara %1 linhas; o arquivo tem %2").arg(declarado9999).arg(linha));
        if (viu9999 && declarado9990 != linhasDoBloco9)
            Falta(QStringLiteral("9990 declara %1 linhas; o bloco 9 tem %2").arg(declarado9990).arg(linhasDoBloco9));
        if (proximoBloco < ordem.size())
            Falta(QStringLiteral("Faltam blocos do leiaute a partir do bloco %1.").arg(ordem.at(proximoBloco)));
        // Each type found needs its 9900, the 9900 type itself included. One without it reads as
        // -1, which never matches, and the message shows 0.
        for (auto it = contados.cbegin(); it != contados.cend(); ++it)
            if (declarados.value(it.key(), -1) != it.value())
                Falta(QStringLiteral("9900 do registro %1 declara %2; o arquivo tem %3")
                          .arg(it.key()).arg(declarados.value(it.key(), 0)).arg(it.value()));
        // Catches the reverse case, even when the declared count is 0.
        for (auto it = declarados.cbegin(); it != declarados.cend(); ++it)
            if (!contados.contains(it.key()))
                Falta(QStringLiteral("9900 declara o registro %1, que o arquivo não tem").arg(it.key()));
    }
};
}

namespace ConferenciaEfd {
QStringList Conferir(TLayoutEfd layout, const QString& caminho, int limite)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString())};
    TConferencia c{layout, limite, {}, {}, {}, LayoutEfd::OrdemDosBlocos(layout)};
    while (!f.atEnd()) {
        QByteArray bruto = f.readLine();
        const bool crlf = bruto.endsWith("\r\n");
        while (bruto.endsWith('\n') || bruto.endsWith('\r'))
            bruto.chop(1);
        c.Linha(QString::fromLatin1(bruto));
        // Comes after Linha, which advances the line number the message uses.
        if (!crlf)
            c.FaltaNaLinha(QStringLiteral("linha sem o fim CR LF"));
    }
    c.Fim();
    return c.faltas;
}
}
