#include "sim/banco/RetornoDoBanco.h"

#include <QDir>
#include <QFile>

namespace banco_simulado {

using boleto::TLinhaCnab;

namespace {
QString Banco3(int b) { return QString::number(b).rightJustified(3, QLatin1Char('0')); }
}

QByteArray EscreverRetorno(boleto::TLayoutCnab layout, int banco, int numero, const QDate& data,
                           const QList<TOcorrenciaDoBanco>& ocorrencias) {
    QStringList linhas;
    if (layout == boleto::TLayoutCnab::Cnab240) {
        TLinhaCnab h(240);
        h.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("0000")).Texto(8, 1, QStringLiteral("0"))
            .Texto(143, 1, QStringLiteral("2")).Data(144, 8, data).Numero(158, 6, numero);
        linhas << h.Linha();
        TLinhaCnab l(240);
        l.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("0001")).Texto(8, 1, QStringLiteral("1")).Texto(9, 1, QStringLiteral("T"));
        linhas << l.Linha();
        int reg = 0;
        for (const TOcorrenciaDoBanco& o : ocorrencias) {
            TLinhaCnab t(240);
            t.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("0001")).Texto(8, 1, QStringLiteral("3")).Numero(9, 5, ++reg)
                .Texto(14, 1, QStringLiteral("T")).Texto(16, 2, o.Codigo).Texto(38, 20, o.NossoNumero).Texto(59, 15, o.NumeroDocumento)
                .Data(74, 8, o.Vencimento).Valor(82, 15, o.ValorDocumento).Texto(97, 3, Banco3(banco)).Texto(106, 25, o.SeuNumero)
                .Valor(199, 15, o.Despesa).Texto(214, 10, o.Motivos);
            linhas << t.Linha();
            TLinhaCnab u(240);
            u.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("0001")).Texto(8, 1, QStringLiteral("3")).Numero(9, 5, ++reg)
                .Texto(14, 1, QStringLiteral("U")).Texto(16, 2, o.Codigo).Valor(18, 15, o.Juros).Valor(33, 15, o.Desconto)
                .Valor(48, 15, o.Abatimento).Valor(78, 15, o.ValorPago).Valor(93, 15, o.ValorRecebido)
                .Valor(123, 15, o.OutrosCreditos).Data(138, 8, o.DataOcorrencia).Data(146, 8, o.DataCredito);
            linhas << u.Linha();
        }
        TLinhaCnab tl(240);
        tl.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("0001")).Texto(8, 1, QStringLiteral("5")).Numero(18, 6, reg + 2);
        linhas << tl.Linha();
        TLinhaCnab ta(240);
        ta.Texto(1, 3, Banco3(banco)).Texto(4, 4, QStringLiteral("9999")).Texto(8, 1, QStringLiteral("9")).Numero(18, 6, 1)
            .Numero(24, 6, linhas.size() + 1);
        linhas << ta.Linha();
    } else {
        // Each bank's own places for what differs (Bradesco's layout the rest).
        const bool itau = banco == 341, bb = banco == 1;
        TLinhaCnab h(400);
        h.Texto(1, 1, QStringLiteral("0")).Texto(2, 1, QStringLiteral("2")).Texto(3, 7, QStringLiteral("RETORNO"))
            .Texto(77, 3, Banco3(banco)).Data(95, 6, data).Numero(395, 6, 1);
        if (bb) h.Numero(101, 7, numero);
        else h.Numero(109, 5, numero);
        linhas << h.Linha();
        int seq = 1;
        for (const TOcorrenciaDoBanco& o : ocorrencias) {
            QString nosso;
            for (QChar c : o.NossoNumero)
                if (c.isDigit()) nosso += c;
            TLinhaCnab d(400);
            d.Texto(1, 1, bb ? QStringLiteral("7") : QStringLiteral("1")).Texto(109, 2, o.Codigo)
                .Data(111, 6, o.DataOcorrencia).Texto(117, 10, o.NumeroDocumento).Data(147, 6, o.Vencimento)
                .Valor(153, 13, o.ValorDocumento).Texto(166, 3, Banco3(banco))
                .Valor(228, 13, o.Abatimento).Valor(241, 13, o.Desconto).Valor(254, 13, o.ValorPago).Valor(267, 13, o.Juros)
                .Valor(280, 13, o.OutrosCreditos).Numero(395, 6, ++seq);
            if (itau) {
                d.Texto(38, 25, o.SeuNumero).Numero(63, 8, nosso.right(8)).Numero(127, 8, nosso.right(8)).Valor(176, 13, o.Despesa)
                    .Data(296, 6, o.DataCredito).Texto(378, 8, o.Motivos);
            } else if (bb) {
                d.Texto(39, 25, o.SeuNumero).Texto(64, 7, QStringLiteral("1234567")).Numero(71, 10, nosso.right(10))
                    .Data(176, 6, o.DataCredito).Valor(182, 7, o.Despesa);
            } else {
                d.Texto(38, 25, o.SeuNumero).Texto(71, 12, o.NossoNumero).Valor(176, 13, o.Despesa).Data(296, 6, o.DataCredito)
                    .Texto(319, 10, o.Motivos);
            }
            linhas << d.Linha();
        }
        TLinhaCnab t(400);
        t.Texto(1, 1, QStringLiteral("9")).Numero(395, 6, ++seq);
        linhas << t.Linha();
    }
    return (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QString ConferirRemessa(const QByteArray& arquivo) {
    if (!arquivo.endsWith("\r\n")) return QStringLiteral("o arquivo não termina em CR LF");
    for (char c : arquivo)
        if ((static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') || static_cast<unsigned char>(c) > 126)
            return QStringLiteral("caractere fora do ASCII");
    QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    if (linhas.size() < 2) return QStringLiteral("arquivo curto");
    const int largura = linhas.first().size();
    if (largura != 240 && largura != 400) return QStringLiteral("largura %1").arg(largura);
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != largura) return QStringLiteral("linha %1 com %2 posições").arg(i + 1).arg(linhas[i].size());
    if (largura == 400) {
        if (!linhas.first().startsWith(QLatin1String("01REMESSA"))) return QStringLiteral("cabeçalho 400");
        if (!linhas.last().startsWith(QLatin1Char('9'))) return QStringLiteral("trailer 400");
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].mid(394, 6).toInt() != i + 1) return QStringLiteral("sequência da linha %1").arg(i + 1);
        return {};
    }
    if (linhas[0].mid(7, 1) != QLatin1String("0") || linhas[0].mid(142, 1) != QLatin1String("1")) return QStringLiteral("cabeçalho 240");
    // Each lot: its header, details numbered from 1 in five digits, its trailer with its own counts.
    int lotes = 0, detalhes = 0;
    qint64 total = 0, titulos = 0;
    QString lote;
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QString tipo = l.mid(7, 1);
        if (tipo == QLatin1String("1")) {
            if (!lote.isEmpty()) return QStringLiteral("lote %1 sem trailer").arg(lote);
            lote = l.mid(3, 4);
            if (lote.toInt() != ++lotes) return QStringLiteral("número do lote na linha %1").arg(i + 1);
            detalhes = 0;
            total = titulos = 0;
        } else if (tipo == QLatin1String("3")) {
            if (lote.isEmpty() || l.mid(3, 4) != lote) return QStringLiteral("detalhe fora do lote na linha %1").arg(i + 1);
            if (l.mid(8, 5).toInt() != ++detalhes) return QStringLiteral("sequência no lote na linha %1").arg(i + 1);
            if (l.mid(13, 1) == QLatin1String("P")) {
                ++titulos;
                total += l.mid(85, 15).toLongLong();
            }
        } else if (tipo == QLatin1String("5")) {
            if (l.mid(3, 4) != lote || l.mid(17, 6).toInt() != detalhes + 2) return QStringLiteral("registros do lote");
            if (l.mid(23, 6).toLongLong() != titulos || l.mid(29, 17).toLongLong() != total) return QStringLiteral("totais do lote");
            lote.clear();
        } else {
            return QStringLiteral("registro %1 na linha %2").arg(tipo).arg(i + 1);
        }
    }
    if (!lote.isEmpty() || lotes == 0) return QStringLiteral("lote sem trailer");
    const QString ta = linhas.last();
    if (ta.mid(7, 1) != QLatin1String("9") || ta.mid(17, 6).toInt() != lotes || ta.mid(23, 6).toInt() != linhas.size())
        return QStringLiteral("registros do arquivo");
    return {};
}

namespace {
void Guardar(const QString& pasta, const QString& nome, const QByteArray& bytes) {
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(nome));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}
}  // namespace

void GuardarArtefato(const QString& nome, const QByteArray& bytes) {
    Guardar(QStringLiteral(ARERAV_ARTEFATOS_DIR "/boletos"), nome, bytes);
}

void GuardarCnab(const QString& nome, const QByteArray& bytes) { Guardar(QStringLiteral(ARERAV_ARTEFATOS_DIR "/cnab"), nome, bytes); }

}  // namespace banco_simulado
