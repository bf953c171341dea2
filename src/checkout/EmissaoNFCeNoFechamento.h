#pragma once
// The NFC-e outcome (F4) of the payment screen. The fiscal subsystem installs
// its emission at start-up; without one the outcome is not offered and the
// button says "Disponível em breve".
#include <QString>
#include <functional>
#include <memory>

class TDados;

// What the payment screen hands to the emission.
struct TPedidoNFCeNoFechamento {
    int Venda = 0;
    // A pending notice of the screen; a non-blank one blocks the emission.
    QString Mensagem;
    // The screen's progress band (text, percentage); may be empty.
    std::function<void(const QString&, int)> Progresso;
};

enum class TDesfechoNFCe {
    // A check or a question refused: nothing closed, the screen stays open.
    Recusada,
    // The document was handled (authorised, rejected, contingency...) and the
    // sale closed; the screen closes with the sale finished.
    Finalizada,
};

class IEmissaoNFCeNoFechamento {
public:
    virtual ~IEmissaoNFCeNoFechamento() = default;
    // Whether this computer can emit the note at the close at all.
    virtual bool Disponivel(TDados& dados) = 0;
    // Emits the NFC-e of the open sale (asks where the receipt goes, checks,
    // builds, sends, closes the sale through FecharVendaMaster). Refusals are
    // shown through the dialog routines; a failure is shown too and then
    // raised, leaving the sale open with its payment lines and money.
    virtual TDesfechoNFCe Emitir(TDados& dados, const TPedidoNFCeNoFechamento& pedido) = 0;
};

void DefinirEmissaoNFCeNoFechamento(std::shared_ptr<IEmissaoNFCeNoFechamento> emissao);
// The installed emission, or null.
IEmissaoNFCeNoFechamento* EmissaoNFCeNoFechamento();
