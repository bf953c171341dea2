#pragma once
// The accountant's contact and the hand-off of the month's package, shared by
// the purchase list and the NF-e console: the company's last used e-mail and
// phone, else the accountants' register; what the user typed remembered; the
// package measured and an empty one confirmed before it goes to WhatsApp.
#include "fiscal/nfe/RemessaContador.h"

#include <QString>

enum TEnvioContador { ecCancelado, ecEnfileirado, ecFalhou };

class TRemessaContador : public IRemessaContador {
public:
    QString Email(TDados& d) override;
    QString Fone(TDados& d) override;
    void GuardarContato(TDados& d, const QString& email, const QString& fone, const QString& modulo) override;
    bool ConfirmarSeVazio(const QString& pacote) override;
    bool MandarPeloWhatsApp(TDados& d, const QString& titulo, const QString& pacote, const QString& mensagem,
                            const QString& origem, const QString& modulo, QString& fone) override;

    TEnvioContador Mandar(TDados& d, const QString& titulo, const QString& pacote, const QString& mensagem,
                          const QString& origem, const QString& modulo, QString& fone);
    static qint64 TamanhoDe(const QString& arquivo);
    // Raises when the file is not a ZIP the reader opens.
    static bool PacoteVazio(const QString& arquivo);
    static constexpr qint64 Limite = 10LL * 1024 * 1024;

private:
    struct TContato {
        QString email, fone;
    };
    TContato DoCadastro(TDados& d, const QString& emailGuardado);
};

// Installs it as the program's accountant hand-off (start-up).
void InstalarRemessaContador();
