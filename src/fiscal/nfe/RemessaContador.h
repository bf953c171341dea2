#pragma once
// The accountant's contact and the hand-off of a package to them. The
// purchases side owns the accountant's register and installs its own at
// start-up; until then the company's EMAIL_CONTADOR and FONE_CONTADOR serve,
// and the package goes to WhatsApp through Falador's queue.
#include <QString>
#include <memory>

class TDados;

class IRemessaContador {
public:
    virtual ~IRemessaContador() = default;
    virtual QString Email(TDados& d);
    virtual QString Fone(TDados& d);
    // Stores what the user typed as the accountant's contact (`modulo`: who asked).
    virtual void GuardarContato(TDados& d, const QString& email, const QString& fone, const QString& modulo);
    // True to go on: a package without any XML asks the user first.
    virtual bool ConfirmarSeVazio(const QString& pacote);
    // Refuses a missing package and one above 10 MB, confirms an empty one,
    // asks the number (`fone` is the suggestion and takes the one chosen) and
    // queues the file for Falador. True when queued.
    virtual bool MandarPeloWhatsApp(TDados& d, const QString& titulo, const QString& pacote, const QString& mensagem,
                                    const QString& origem, const QString& modulo, QString& fone);
};

void DefinirRemessaContador(std::shared_ptr<IRemessaContador> remessa);
IRemessaContador& RemessaContador();

// The number of XML files a ZIP package holds (0 when it cannot be read).
int XmlsNoPacote(const QString& pacote);
