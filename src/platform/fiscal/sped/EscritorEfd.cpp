/*
 * Streams registers to disk under a small state machine: `Abertura` first, then blocks opened,
 * filled and closed in layout order, then `Concluir`. Every register passes through `Linha`, which
 * checks its field count, writes it and advances the counters that the closing records report.
 * `blocoAberto_` is null between blocks and `proximoBloco_` moves forward as blocks open. A call
 * out of turn, a register that does not fit the layout or a failed write throws
 * `TErroArquivoFiscal`.
 */
#include "platform/fiscal/sped/EscritorEfd.h"

#include <QDir>
#include <QFileInfo>

TEscritorEfd::TEscritorEfd(TLayoutEfd layout, const QString& caminho)
    : layout_(layout), caminho_(caminho), ordem_(LayoutEfd::OrdemDosBlocos(layout))
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    arquivo_ = std::make_unique<QSaveFile>(caminho);
    if (!arquivo_->open(QIODevice::WriteOnly))
        throw TErroArquivoFiscal(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                     .arg(caminho, arquivo_->errorString()));
}

TEscritorEfd::~TEscritorEfd()
{
    // An unfinished file never takes the final name.
    if (arquivo_ && !concluido_)
        arquivo_->cancelWriting();
}

void TEscritorEfd::ConferirCampos(const TRegistroEfd& registro) const
{
    // Both sides count REG itself: 0001 is declared with 2 fields, so its object holds the code
    // plus one appended field.
    const int esperados = LayoutEfd::CamposDoRegistro(layout_, registro.Reg());
    if (esperados == 0)
        throw TErroArquivoFiscal(QStringLiteral("O registro %1 não faz parte do leiaute da %2.")
                                     .arg(registro.Reg(), LayoutEfd::Nome(layout_)));
    if (esperados != registro.QuantidadeDeCampos())
        throw TErroArquivoFiscal(QStringLiteral("O registro %1 tem %2 campos; o leiaute da %3 pede %4.")
                                     .arg(registro.Reg())
                                     .arg(registro.QuantidadeDeCampos())
                                     .arg(LayoutEfd::Nome(layout_))
                                     .arg(esperados));
}

void TEscritorEfd::Linha(const TRegistroEfd& registro)
{
    // Checked before the write, so a rejected register leaves neither bytes in the file nor a
    // trace in the counters.
    ConferirCampos(registro);
    // The layouts fix ISO-8859-1; a character outside it becomes "?".
    QByteArray bytes = registro.Linha().toLatin1();
    bytes += "\r\n";
    if (arquivo_->write(bytes) != bytes.size())
        throw TErroArquivoFiscal(QStringLiteral("Falha ao gravar o arquivo %1: %2")
                                     .arg(caminho_, arquivo_->errorString()));
    // The counters move only after a full write, because x990, 9900 and 9999 are computed from
    // them.
    ++totalLinhas_;
    ++linhasDoBloco_;
    auto it = porRegistro_.find(registro.Reg());
    // `QMap` sorts by key, so the order of first appearance needs its own list.
    if (it == porRegistro_.end()) {
        porRegistro_.insert(registro.Reg(), 1);
        ordemDosRegistros_ << registro.Reg();
    } else {
        ++it.value();
    }
}

void TEscritorEfd::Abertura(const TRegistroEfd& r0000)
{
    if (abriu_ || r0000.Reg() != QLatin1String("0000"))
        throw TErroArquivoFiscal(QStringLiteral("O arquivo começa pelo registro 0000, uma única vez."));
    abriu_ = true;
    blocoAberto_ = QLatin1Char('0');
    Linha(r0000);
    // Block 0 is left closed so that `AbrirBloco('0')` can follow and write 0001.
    blocoAberto_ = QChar();
}

void TEscritorEfd::AbrirBloco(QChar bloco, bool comDados)
{
    if (!abriu_)
        throw TErroArquivoFiscal(QStringLiteral("O registro 0000 vem antes de qualquer bloco."));
    if (!blocoAberto_.isNull())
        throw TErroArquivoFiscal(QStringLiteral("O bloco %1 ainda está aberto.").arg(blocoAberto_));
    const int pos = ordem_.indexOf(bloco);
    // `indexOf` gives -1 for a block the layout lacks, so this one test refuses unknown, repeated
    // and earlier blocks. Block 9 belongs to `Concluir`.
    if (pos < proximoBloco_ || bloco == QLatin1Char('9'))
        throw TErroArquivoFiscal(QStringLiteral("O bloco %1 está fora da ordem do leiaute.").arg(bloco));
    // Blocks the program has nothing for are still in the file, without data.
    while (proximoBloco_ < pos) {
        // In "0BCDEGHK19", asking for E (position 4) right after block 0 (`proximoBloco_` 1) first
        // writes B, C and D empty. The nested call finds its block at exactly `proximoBloco_`, so
        // it goes no deeper, and it advances the index this loop tests.
        const QChar vazio = ordem_.at(proximoBloco_);
        AbrirBloco(vazio, false);
        FecharBloco();
    }
    blocoAberto_ = bloco;
    proximoBloco_ = pos + 1;
    // Block 0's count includes its 0000.
    linhasDoBloco_ = bloco == QLatin1Char('0') ? 1 : 0;
    Linha(TRegistroEfd(QString(bloco) + QStringLiteral("001")).Texto(comDados ? QStringLiteral("0") : QStringLiteral("1")));
}

void TEscritorEfd::Escrever(const TRegistroEfd& registro)
{
    if (blocoAberto_.isNull() || registro.Bloco() != blocoAberto_)
        throw TErroArquivoFiscal(QStringLiteral("O registro %1 está fora do seu bloco.").arg(registro.Reg()));
    Linha(registro);
}

void TEscritorEfd::FecharBloco()
{
    if (blocoAberto_.isNull())
        throw TErroArquivoFiscal(QStringLiteral("Nenhum bloco aberto para fechar."));
    const QString reg = QString(blocoAberto_) + QStringLiteral("990");
    // The extra 1 is the x990 line itself, not yet counted. A block without data has only its x001
    // written, so it reports 2.
    Linha(TRegistroEfd(reg).Inteiro(linhasDoBloco_ + 1));
    blocoAberto_ = QChar();
}

void TEscritorEfd::Concluir()
{
    if (concluido_)
        return;
    if (!blocoAberto_.isNull())
        FecharBloco();
    const int pos9 = ordem_.indexOf(QLatin1Char('9'));
    while (proximoBloco_ < pos9) {
        AbrirBloco(ordem_.at(proximoBloco_), false);
        FecharBloco();
    }
    // Set by hand because `AbrirBloco` refuses block 9.
    blocoAberto_ = QLatin1Char('9');
    linhasDoBloco_ = 0;
    Linha(TRegistroEfd(QStringLiteral("9001")).Texto(QStringLiteral("0")));
    // One 9900 per register type, its own four included.
    const QStringList tipos = ordemDosRegistros_;
    // `tipos` was copied before any 9900 was written and already holds 9001; the 3 are 9900, 9990
    // and 9999. With 10 types so far, 13 lines of 9900 follow.
    const qint64 linhas9900 = tipos.size() + 3;
    for (const QString& reg : tipos)
        Linha(TRegistroEfd(QStringLiteral("9900")).Texto(reg).Inteiro(porRegistro_.value(reg)));
    Linha(TRegistroEfd(QStringLiteral("9900")).Texto(QStringLiteral("9900")).Inteiro(linhas9900));
    Linha(TRegistroEfd(QStringLiteral("9900")).Texto(QStringLiteral("9990")).Inteiro(1));
    Linha(TRegistroEfd(QStringLiteral("9900")).Texto(QStringLiteral("9999")).Inteiro(1));
    // The 2 are 9990 and 9999, both counted in block 9. In the same example, 9001 and 13 lines of
    // 9900 make 14, so 9990 reports 16.
    Linha(TRegistroEfd(QStringLiteral("9990")).Inteiro(linhasDoBloco_ + 2));
    Linha(TRegistroEfd(QStringLiteral("9999")).Inteiro(totalLinhas_ + 1));
    blocoAberto_ = QChar();
    // The rename happens here; `concluido_` is set only after it succeeds, which also makes a
    // second call return at once.
    if (!arquivo_->commit())
        throw TErroArquivoFiscal(QStringLiteral("Falha ao concluir o arquivo %1: %2")
                                     .arg(caminho_, arquivo_->errorString()));
    concluido_ = true;
}
