#pragma once
// A fault while writing a file for the tax authority (EFD, Sintegra): the
// message is the user's (Portuguese) and names what stopped the file.
#include <QString>
#include <stdexcept>

class TErroArquivoFiscal : public std::runtime_error {
public:
    explicit TErroArquivoFiscal(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& Mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};
