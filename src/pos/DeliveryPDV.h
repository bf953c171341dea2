#pragma once
// Delivery at the till: the customer is found by any of their phone numbers
// (typed with or without the area code and punctuation), the order header
// shows who and where, the customer's open delivery order comes back or a new
// one opens for them, and the phone is checked before a quick registration.
#include <QList>
#include <QString>

class TDados;
class TVendaPDV;

// The text without spaces, "(", ")", ",", "-", ".", "/" and "_".
QString LimparTelefone(const QString& texto);
// Only the digits.
QString SoDigitosDoTexto(const QString& texto);
// The digits, without the first two (the area code) when more than 9 remain.
QString TelefoneSemDDD(const QString& texto);
// Leaving the phone field searches only with more than 7 digits (after the area code).
bool TelefoneBuscavel(const QString& texto);

struct TClienteFone {
    int Codigo = 0;
    QString Razao, Fantasia, Celular;
};
// At most 50 people whose CELULAR1, CELULAR2, FONE1 or WHATSAPP (without
// brackets, hyphens, blanks and points) contain the number without its area
// code, by FANTASIA; none for an empty number. More than 15 digits are
// refused.
QList<TClienteFone> BuscarClientePorTelefone(TDados& dados, const QString& fone);

// The part after the separator when something precedes it; a blank part is skipped.
QString AcrescentarParte(const QString& texto, const QString& parte, const QString& separador);

// What the delivery header shows for the sale's customer.
struct TCabecalhoDelivery {
    QString Cliente, Endereco;
    bool SemCliente = true;  // the default customer: the phone field is emptied
};
TCabecalhoDelivery CabecalhoDelivery(TDados& dados, int venda);
TCabecalhoDelivery CabecalhoSemCliente();

// 10 or 11 digits pass; anything else raises naming the count.
void ValidarCelularDelivery(const QString& fone);

// The customer's open delivery order of this company back on the till, or a
// new one opened for them; the sale's code.
int AbrirPedidoDoCliente(TVendaPDV& venda, int cliente);

// The order's notes (delivery, change, landmark) as the sale keeps them.
QString ObservacoesDoPedido(TDados& dados, int venda);
void GravarObservacoesDoPedido(TDados& dados, int venda, const QString& texto);
