// Field rules of the sign-up form. Each returns the translation key of its message, or null.

// Local part: letters, digits and _ ' + - . ; not starting with a point, no two points in a
// row, ending with a letter, digit, _, + or -. Domain: labels that start with a letter or
// digit, each followed by a point, then a final label of at least two letters.
const EMAIL = /^(?!\.)(?!.*\.\.)[A-Za-z0-9_'+\-.]*[A-Za-z0-9_+-]@([A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;
const PIN = /^[0-9]{6}$/;
export const MIN_PASSWORD_LENGTH = 8;

export interface SignupFields {
  name: string;
  email: string;
  password: string;
  confirm_password: string;
}

export type SignupErrors = Partial<Record<keyof SignupFields, string>>;

export function isEmailAddress(value: string): boolean {
  return EMAIL.test(value);
}

/** Every failing rule at once, keyed by field. */
export function validateSignup(fields: SignupFields): SignupErrors {
  const errors: SignupErrors = {};
  if (fields.name === '') errors.name = 'signup.validation.nameRequired';
  if (!isEmailAddress(fields.email)) errors.email = 'signup.validation.email';
  if (fields.password.length < MIN_PASSWORD_LENGTH) errors.password = 'signup.validation.passwordMin';
  if (fields.confirm_password === '') errors.confirm_password = 'signup.validation.confirmRequired';
  else if (fields.password !== fields.confirm_password)
    errors.confirm_password = 'signup.validation.passwordsNoMatch';
  return errors;
}

export function isSignupCode(value: string): boolean {
  return PIN.test(value);
}
