#pragma once
// Writes one EFD file (ICMS/IPI or Contribuições) as its registers are
// produced: each line goes straight to a temporary file beside the final one,
// so a month of hundreds of thousands of lines never sits in memory. The
// writer keeps the line count of the open block and of each register type as
// it goes, writes every x990 and the whole of block 9 itself, and only
// `Concluir` puts the file under its final name: a run that fails or is
// killed half-way leaves the previous file of the month as it was.
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sped/LayoutEfd.h"
#include "platform/fiscal/sped/RegistroEfd.h"

#include <QMap>
#include <QSaveFile>
#include <QString>
#include <memory>

class TEscritorEfd {
public:
    // `caminho` is the final file; its folder is created when missing.
    TEscritorEfd(TLayoutEfd layout, const QString& caminho);
    ~TEscritorEfd();
    TEscritorEfd(const TEscritorEfd&) = delete;
    TEscritorEfd& operator=(const TEscritorEfd&) = delete;

    // Register 0000 (before block 0's opening).
    void Abertura(const TRegistroEfd& r0000);
    // x001 with IND_MOV "0" (with data) or "1" (without).
    void AbrirBloco(QChar bloco, bool comDados);
    // A register of the open block.
    void Escrever(const TRegistroEfd& registro);
    // x990 with the lines of the block, its opening and closing included.
    void FecharBloco();
    // Block 9 and register 9999; the file takes its final name.
    void Concluir();

    qint64 LinhasEscritas() const { return totalLinhas_; }
    qint64 QuantidadeDoRegistro(const QString& reg) const { return porRegistro_.value(reg, 0); }
    const QString& Caminho() const { return caminho_; }

private:
    void Linha(const TRegistroEfd& registro);
    void ConferirCampos(const TRegistroEfd& registro) const;

    TLayoutEfd layout_;
    QString caminho_;
    std::unique_ptr<QSaveFile> arquivo_;
    QString ordem_;
    int proximoBloco_ = 0;   // index in ordem_ of the next block that may open
    QChar blocoAberto_;
    qint64 linhasDoBloco_ = 0;
    qint64 totalLinhas_ = 0;
    bool abriu_ = false;
    bool concluido_ = false;
    // Register types in the order first written: block 9 lists them so.
    QMap<QString, qint64> porRegistro_;
    QStringList ordemDosRegistros_;
};
